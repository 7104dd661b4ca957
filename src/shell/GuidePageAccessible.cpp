/*
 * Gives assistive tools a tree for one text browser: a document whose children are its headings
 * and links. ExposeGuidePage installs a factory and names the browser; the factory then makes a
 * GuidePageAccessible when QAccessible asks for one. The page builds its children on demand,
 * through refresh() and ItemsOf(), and again after the document or its revision changes. Each
 * child keeps a copy of its text and positions but asks the page for geometry and focus. The
 * browser's text selection decides which link counts as focused.
 */
#include "shell/GuidePageAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

constexpr char kGuidePage[] = "txtGuide";

// A heading or a link of the page: a stretch of the document.
struct PageItem {
    QAccessible::Role role;
    QString text;
    QString href; // links only
    // Document positions: start is the first character, end is one past the last.
    int start = 0;
    int end = 0;
};

// Walks the blocks in order, so the items come in reading order. A link inside a heading yields
// two items, the heading first.
std::vector<PageItem> ItemsOf(const QTextDocument &document)
{
    std::vector<PageItem> items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            // A block's length counts its closing separator, hence the -1: a five-letter heading
            // at position 10 has length 6 and spans 10 to 15.
            items.push_back({QAccessible::Heading,
                             block.text().trimmed(),
                             {},
                             block.position(),
                             block.position() + block.length() - 1});
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int end = fragment.position() + fragment.length();
            // A link in several formats (a bold word in it) is one link.
            if (!items.empty() && items.back().role == QAccessible::Link
                && items.back().href == format.anchorHref() && items.back().end == fragment.position()) {
                // Only a fragment that starts exactly where the last link ended extends it: a link
                // spanning 20 to 24 followed by a bold fragment of 3 at 24, with the same href,
                // becomes 20 to 27. Across blocks the separator lies between, so a new item
                // starts.
                items.back().text += fragment.text();
                items.back().end = end;
            } else {
                items.push_back(
                    {QAccessible::Link, fragment.text(), format.anchorHref(), fragment.position(), end});
            }
        }
    }
    // An inline image stands in the text as an object replacement character, which is no use in a
    // spoken name.
    for (PageItem &item : items)
        item.text = item.text.simplified().remove(QChar::ObjectReplacementCharacter);
    return items;
}

class GuideItemAccessible;

// The page itself.
class GuidePageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit GuidePageAccessible(QTextBrowser *browser)
        : QAccessibleWidget(browser, QAccessible::Document) { }
    // The children hold a plain pointer to this page, so they must go before it does.
    ~GuidePageAccessible() override { dropItems(); }

    QTextBrowser *browser() const { return static_cast<QTextBrowser *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    int childCount() const override
    {
        // Refreshing here, as in child() and indexOfChild(), keeps counts and indices in step with
        // the document now shown.
        refresh();
        return int(children_.size());
    }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // The item under the keyboard: the link Tab selected.
    QAccessibleInterface *focusedItem() const;
    QRect itemRect(int start, int end) const
    {
        QTextCursor from(browser()->document());
        from.setPosition(start);
        QTextCursor to(browser()->document());
        to.setPosition(end);
        // Unites the caret rectangles at both ends. cursorRect() answers in viewport coordinates,
        // while accessibility wants screen coordinates, hence the mapping.
        const QRect rect = browser()->cursorRect(from).united(browser()->cursorRect(to));
        return QRect(browser()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    // QAccessibleTextInterface over the document.
    void selection(int index, int *start, int *end) const override
    {
        const QTextCursor cursor = browser()->textCursor();
        *start = *end = 0;
        // The browser has at most one selection, so only index 0 can report one; otherwise both
        // ends are 0.
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    // With a single selection available, adding one replaces whatever was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.clearSelection();
        browser()->setTextCursor(cursor);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor cursor = browser()->textCursor();
        // The first call moves anchor and caret together, the second only the caret:
        // setSelection(0, 5, 9) leaves the anchor at 5 and the caret at 9.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        browser()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(position);
        browser()->setTextCursor(cursor);
    }
    QString text(int start, int end) const override { return plainText().mid(start, end - start); }
    int characterCount() const override { return int(plainText().size()); }
    QRect characterRect(int offset) const override { return itemRect(offset, offset + 1); }
    int offsetAtPoint(const QPoint &point) const override
    {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int end) override
    {
        setSelection(0, start, end);
        browser()->ensureCursorVisible();
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = offset;
        *end = offset + 1;
        return {};
    }
    using QAccessibleWidget::text;

private:
    QString plainText() const
    {
        // One character per document position, as the offsets count them.
        QString text = browser()->document()->toRawText();
        // Each separator is swapped for exactly one character, so offsets into this text stay
        // equal to document positions.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return text;
    }
    void refresh() const;
    void dropItems() const;

    // Registered with QAccessible, which owns them.
    mutable std::vector<GuideItemAccessible *> children_;
    // The document and revision children_ was built from. The starting null makes the first
    // refresh() build the list.
    mutable const QTextDocument *document_ = nullptr;
    mutable int revision_ = -1;
};

// One heading or link, as it stood when refresh() last built the list. No QObject lies behind it,
// so it is registered by hand and its validity follows the page's.
class GuideItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    GuideItemAccessible(const GuidePageAccessible *page, PageItem item) : page_(page), item_(std::move(item))
    {
    }

    const PageItem &item() const { return item_; }

    bool isValid() const override { return page_->isValid(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return const_cast<GuidePageAccessible *>(page_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return item_.text;
        if (type == QAccessible::Description && item_.role == QAccessible::Link)
            return item_.href;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return page_->itemRect(item_.start, item_.end); }
    QAccessible::Role role() const override { return item_.role; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QRect shown(page_->browser()->viewport()->mapToGlobal(QPoint(0, 0)),
                          page_->browser()->viewport()->size());
        // Both rectangles are in screen coordinates, so an item scrolled out of the viewport shows
        // as offscreen.
        state.offscreen = !shown.intersects(rect());
        if (item_.role == QAccessible::Link) {
            state.focusable = true;
            state.linked = true;
            // Needs both the keyboard focus in the browser and the selection inside this link; a
            // selection alone outlasts the focus.
            state.focused = page_->browser()->hasFocus() && page_->focusedItem() == this;
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Headings offer no action interface, so a client finds nothing to press on them.
        if (type == QAccessible::ActionInterface && item_.role == QAccessible::Link)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction())
            return;
        QTextBrowser *browser = page_->browser();
        const QUrl target = browser->source().resolved(QUrl(item_.href));
        browser->setSource(target);
    }

private:
    const GuidePageAccessible *page_;
    PageItem item_;
};

void GuidePageAccessible::dropItems() const
{
    // While the program ends, QAccessible deletes what is registered itself.
    if (!QCoreApplication::closingDown()) {
        // Deleting by id also takes the item out of QAccessible's register; a plain delete would
        // leave its entry behind.
        for (GuideItemAccessible *item : children_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
    children_.clear();
}

// Does nothing while document and revision are unchanged, so queries may call it freely. A rebuild
// deletes the old children, so pointers taken earlier must not be kept across it.
void GuidePageAccessible::refresh() const
{
    const QTextDocument *document = browser()->document();
    if (document == document_ && document->revision() == revision_)
        return;
    dropItems();
    document_ = document;
    revision_ = document->revision();
    for (PageItem &item : ItemsOf(*document)) {
        auto *face = new GuideItemAccessible(this, std::move(item));
        // Hands ownership to QAccessible; children_ keeps the pointer only to look items up and to
        // have them deleted in dropItems().
        QAccessible::registerAccessibleInterface(face);
        children_.push_back(face);
    }
}

QAccessibleInterface *GuidePageAccessible::child(int index) const
{
    refresh();
    if (index < 0 || index >= int(children_.size()))
        return nullptr;
    return children_[size_t(index)];
}

int GuidePageAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    refresh();
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == child)
            return int(i);
    }
    return -1;
}

// A link counts as focused when the whole selection lies within it: for a link from 20 to 30, a
// selection from 20 to 30 matches and one from 18 to 25 does not. Without a selection there is
// none.
QAccessibleInterface *GuidePageAccessible::focusedItem() const
{
    refresh();
    const QTextCursor cursor = browser()->textCursor();
    if (!cursor.hasSelection())
        return nullptr;
    for (GuideItemAccessible *item : children_) {
        if (item->role() == QAccessible::Link && item->item().start <= cursor.selectionStart()
            && cursor.selectionEnd() <= item->item().end)
            return item;
    }
    return nullptr;
}

QAccessibleInterface *GuidePageFactory(const QString &className, QObject *object)
{
    // The object name limits this to the one page. Null for anything else lets QAccessible go on
    // to other factories, so other text browsers keep Qt's own interface.
    if (className == QLatin1String("QTextBrowser") && object->objectName() == QLatin1String(kGuidePage))
        return new GuidePageAccessible(static_cast<QTextBrowser *>(object));
    return nullptr;
}

} // namespace

void ExposeGuidePage(QTextBrowser &browser)
{
    static const bool installed = [] {
        QAccessible::installFactory(GuidePageFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Must come before anything asks for this browser's interface: QAccessible keeps the first one
    // it makes for an object, and the cast in the handler below relies on its being a
    // GuidePageAccessible.
    browser.setObjectName(QString::fromLatin1(kGuidePage));
    // Tab to a link selects it: the link takes the accessible focus.
    QObject::connect(
        &browser, &QTextBrowser::highlighted, &browser, [page = QPointer<QTextBrowser>(&browser)] {
            // Without keyboard focus or an active accessibility client there is nothing to
            // announce, so no interface is made for it.
            if (!page || !page->hasFocus() || !QAccessible::isActive())
                return;
            auto *face = static_cast<GuidePageAccessible *>(QAccessible::queryAccessibleInterface(page));
            if (!face)
                return;
            // The signal's own link is not used, since hovering with the mouse raises it too; the
            // selection tells which link the keyboard is on.
            if (QAccessibleInterface *link = face->focusedItem()) {
                QAccessibleEvent focus(link, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
}
