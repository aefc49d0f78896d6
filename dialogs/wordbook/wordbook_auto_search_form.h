// The auto-complete edit over one dictionary: typing lists the dictionary's
// names that contain the text, in the dictionary search's order. Entering it
// restores, and leaving it remembers, the keyboard layout of dictionary boxes
// in the preferences (nothing is switched on this platform).
#pragma once

#include "dialogs/work/auto_search_edit_form.h"
#include "wordbook/pert_wordbook.h"

#include <memory>

class TWordbookSearchList;

class TWordbookAutoSch : public TZkEditAutoSch {
    Q_OBJECT
public:
    explicit TWordbookAutoSch(QWidget* parent);
    ~TWordbookAutoSch() override;

    // The edit keeps its own copy of the descriptor.
    void SetWordbook(const TPertWordbook& book);
    const TPertWordbook& Wordbook() const { return book_; }

    void FillList(const std::string& searchText) override;

    void RestoreInputLayout();
    void SaveInputLayout();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TPertWordbook book_;
    std::unique_ptr<TWordbookSearchList> search_;
};

// The work dialog's name edit: an edit over the work-name dictionary.
TZkEditAutoSch* MakeWorknameEdit(QWidget* parent);
