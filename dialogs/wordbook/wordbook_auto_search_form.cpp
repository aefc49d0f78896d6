/*
 * Connects the auto-complete edit to a dictionary. SetWordbook builds the search object, and the
 * base class calls FillList to turn typed text into list entries. The focus events add loading and
 * saving of the input layout to the base behaviour.
 */
#include "dialogs/wordbook/wordbook_auto_search_form.h"

#include "app/preferences.h"
#include "wordbook/wordbook_search.h"

#include <QFocusEvent>
#include <QListWidget>

namespace {

constexpr char kLayoutSection[] = "WordbookAutoSch";

} // namespace

TWordbookAutoSch::TWordbookAutoSch(QWidget* parent) : TZkEditAutoSch(parent) {}
// Defined here, where TWordbookSearchList is complete, as unique_ptr needs for deleting it.
TWordbookAutoSch::~TWordbookAutoSch() = default;

void TWordbookAutoSch::SetWordbook(const TPertWordbook& book)
{
    book_ = book;
    // Built on the edit's own copy, so the caller's descriptor may be a local, as in
    // MakeWorknameEdit.
    search_ = std::make_unique<TWordbookSearchList>(book_);
}

void TWordbookAutoSch::FillList(const std::string& searchText)
{
    PopupList->clear();
    // Before SetWordbook there is nothing to search, and the list stays empty.
    if (!search_) return;
    std::vector<UnicodeString> names;
    search_->Search(searchText, names);
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const UnicodeString& name : names) items.push_back(QString::fromStdU16String(name));
    PopupList->addItems(items);
}

void TWordbookAutoSch::RestoreInputLayout() { TPertInifile().ReadImeName(kLayoutSection); }
void TWordbookAutoSch::SaveInputLayout() { TPertInifile().WriteImeName(kLayoutSection); }

void TWordbookAutoSch::focusInEvent(QFocusEvent* event)
{
    TZkEditAutoSch::focusInEvent(event);
    RestoreInputLayout();
}

void TWordbookAutoSch::focusOutEvent(QFocusEvent* event)
{
    TZkEditAutoSch::focusOutEvent(event);
    // The pop-up takes the focus while the planner is still in the box.
    if (!PopupOpen()) SaveInputLayout();
}

TZkEditAutoSch* MakeWorknameEdit(QWidget* parent)
{
    auto* edit = new TWordbookAutoSch(parent);
    TPertWordbook book;
    SetWorknameWordbook(&book);
    edit->SetWordbook(book);
    return edit;
}
