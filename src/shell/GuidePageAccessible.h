#pragma once

class QTextBrowser;

// What a screen reader gets from the user guide's page (the text browser
// txtGuide): the page's text through the text interface, and as children
// its headings (role Heading) and links (role Link, with a press action that
// follows the link). Qt's own interface for a text browser shows neither.
// When Tab moves the keyboard to a link, that link takes the accessible
// focus, so its text is announced.
//
// Installs the interface factory (once) and starts following `browser`.
void ExposeGuidePage(QTextBrowser &browser);
