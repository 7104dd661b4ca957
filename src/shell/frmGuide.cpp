/*
 * Shows the guide's local HTML pages in a text browser with its own history. The folder is looked
 * up once, at construction, and everything else depends on whether it was found: with a folder,
 * ShowContents and the links change the browser's source, and each change renews the window title.
 * Without one, RefreshFace puts an explanatory text in the browser instead. A language change also
 * passes through RefreshFace, which tries to stay on the same page.
 */
#include "shell/frmGuide.h"

#include "editors/Twips.h"
#include "guide/GuideLocation.h"
#include "shell/GuidePageAccessible.h"
#include "texts/StringIds.h"
#include "texts/StringTable.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A twip is 1/1440 inch, so 11000 by 9000 comes to about 733 by 600 pixels at 96 dots per inch.
constexpr int kWindowWidth = 11000; // twips
constexpr int kWindowHeight = 9000;
} // namespace

frmGuide::frmGuide(int languageIndex, const QStringList &folders, QWidget *parent)
    : ChildWindow(Frame::Sizable, EscapeKey::Closes, parent),
      language_(languageIndex),
      folders_(folders),
      folder_(FindGuideFolder(folders))
{
    setObjectName(QStringLiteral("frmGuide"));
    setAttribute(Qt::WA_DeleteOnClose);

    CmdBack = new QPushButton(this);
    CmdBack->setObjectName(QStringLiteral("CmdBack"));
    CmdForward = new QPushButton(this);
    CmdForward->setObjectName(QStringLiteral("CmdForward"));
    CmdContents = new QPushButton(this);
    CmdContents->setObjectName(QStringLiteral("CmdContents"));
    CmdClose = new QPushButton(this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    txtGuide = new QTextBrowser(this);
    txtGuide->setObjectName(QStringLiteral("txtGuide"));
    // The guide's links stay inside the guide; nothing is fetched from outside.
    txtGuide->setOpenExternalLinks(false);
    // The browser follows links by itself, which also feeds the history behind Back and Forward.
    txtGuide->setOpenLinks(true);
    ExposeGuidePage(*txtGuide); // headings and links for screen readers

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdBack);
    buttons->addWidget(CmdForward);
    buttons->addWidget(CmdContents);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtGuide, 1);

    connect(CmdBack, &QPushButton::clicked, txtGuide, &QTextBrowser::backward);
    connect(CmdForward, &QPushButton::clicked, txtGuide, &QTextBrowser::forward);
    connect(CmdContents, &QPushButton::clicked, this, &frmGuide::ShowContents);
    connect(CmdClose, &QPushButton::clicked, this, &frmGuide::Unload);
    connect(txtGuide, &QTextBrowser::backwardAvailable, CmdBack, &QPushButton::setEnabled);
    connect(txtGuide, &QTextBrowser::forwardAvailable, CmdForward, &QPushButton::setEnabled);
    // The browser signals availability only as its history changes, so the starting states are set
    // by hand.
    CmdBack->setEnabled(false);
    CmdForward->setEnabled(false);
    // The folder is not looked up again, so without one this button stays disabled for the
    // window's lifetime.
    CmdContents->setEnabled(folder_.has_value());
    // The page's own title heads the window.
    connect(txtGuide, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = txtGuide->documentTitle();
        const QString caption = LoadText(language_, TextId::UserGuideCaption);
        setWindowTitle(title.isEmpty() ? caption : caption + QStringLiteral(" - ") + title);
    });

    // The language is the one already stored, so this call sets the captions but loads no page.
    // ShowContents then loads the first one, and since sourceChanged is already connected, that
    // page also sets the title.
    RefreshFace(languageIndex);
    ShowContents();
}

QSize frmGuide::DesignedSize() const
{
    return {TwipsToPixels(this, kWindowWidth), TwipsToPixels(this, kWindowHeight)};
}

QWidget *frmGuide::FirstFocus() const { return txtGuide; }

void frmGuide::RefreshFace(int languageIndex)
{
    // Must be compared before language_ is overwritten, or no change would ever be noticed.
    const bool changed = languageIndex != language_;
    language_ = languageIndex;
    CmdBack->setText(LoadText(language_, TextId::GuideBack));
    CmdForward->setText(LoadText(language_, TextId::GuideForward));
    CmdContents->setText(LoadText(language_, TextId::GuideContents));
    CmdClose->setText(LoadText(language_, TextId::GuideClose));
    txtGuide->setAccessibleName(LoadText(language_, TextId::UserGuideCaption));
    // No page is loaded here, so the title and the text are both written again in the new
    // language.
    if (!folder_) {
        setWindowTitle(LoadText(language_, TextId::UserGuideCaption));
        txtGuide->setPlainText(GuideMissingText(language_, folders_));
        return;
    }
    if (changed) {
        // The same page in the other language, where there is one.
        const QString page = GuidePageInLanguage(txtGuide->source().toLocalFile(), language_);
        // The page is reopened from its file path alone, so a jump target inside it is not carried
        // over. A page with no counterpart gives way to the start page.
        if (QFileInfo(page).isFile())
            txtGuide->setSource(QUrl::fromLocalFile(page));
        else
            ShowContents();
    }
}

void frmGuide::ShowContents()
{
    if (folder_)
        txtGuide->setSource(QUrl::fromLocalFile(GuideStartPage(*folder_, language_)));
}
