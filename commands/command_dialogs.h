// The dialogs that commands open, behind one small interface: one call per
// dialog, answering whether it closed with OK. The program installs the real
// forms; a test installs scripted effects that do what a user would (fill the
// fields, press OK) without a window.
#pragma once

#include <functional>

class TBiaoZhu;
class TDeletefmCtr;
class TFenduanfmCtr;
class TFenzushuomingfmCtr;
class Tpertgra;
class TtimedicfmCtr;
class TWorktablefmCtr;
class TzresourcefmCtr;

class TCommandDialogs {
public:
    virtual ~TCommandDialogs() = default;
    // The work information dialog of the controller, shown modally; true on OK.
    virtual bool ShowWorkDialog(TWorktablefmCtr& controller) = 0;
    // The delete dialog; true when it closed with OK (it changed the plan).
    virtual bool ShowDeleteDialog(TDeletefmCtr& controller) = 0;
    // The grouping dialog for the plan's selected works; true when it changed
    // the plan (OK, or a group deleted before Cancel).
    virtual bool ShowGroupDialog(Tpertgra& plan) = 0;
    // The flow-line dialog for the plan's selected chain; true on OK.
    virtual bool ShowFlowLineDialog(Tpertgra& plan) = 0;
    // The split dialog of the controller (split or segment mode); true on OK.
    virtual bool ShowSplitDialog(TFenduanfmCtr& controller) = 0;
    // The annotation dialog, which edits the annotation in place on OK; true on OK.
    virtual bool ShowAnnotationDialog(TBiaoZhu& annotation) = 0;
    // The note row dialog of the controller (add or edit mode); true on OK.
    virtual bool ShowNoteRowDialog(TFenzushuomingfmCtr& controller) = 0;
    // The custom resource dialog for a dragged span; true on OK (it filed the resource).
    virtual bool ShowCustomResourceDialog(TzresourcefmCtr& controller) = 0;
    // The float dialog of the controller, which moves the work while it is
    // open; true when it closed with OK.
    virtual bool ShowFloatDialog(TtimedicfmCtr& controller) = 0;
};

// Opens the annotation dialog for the annotation commands; callers make one on
// the stack.
class TSetPertShuxing {
public:
    // The annotation dialog for the annotation, modal; true exactly when it
    // closed with OK, the annotation then holding the dialog's values.
    bool EditBiaoZhu(TBiaoZhu* annotation) const;
};

// Installs the dialogs (none: every dialog answers Cancel); returns the previous.
TCommandDialogs* SetCommandDialogs(TCommandDialogs* dialogs);
TCommandDialogs* GetCommandDialogs();

// For tests: each dialog runs its script, which answers the modal result; a
// dialog without a script answers Cancel. Installed while it lives.
class TScriptedCommandDialogs : public TCommandDialogs {
public:
    TScriptedCommandDialogs() : previous_(SetCommandDialogs(this)) {}
    ~TScriptedCommandDialogs() override { SetCommandDialogs(previous_); }
    TScriptedCommandDialogs(const TScriptedCommandDialogs&) = delete;
    TScriptedCommandDialogs& operator=(const TScriptedCommandDialogs&) = delete;

    std::function<bool(TWorktablefmCtr&)> WorkDialog;
    int WorkDialogCount = 0;
    std::function<bool(TDeletefmCtr&)> DeleteDialog;
    int DeleteDialogCount = 0;
    std::function<bool(Tpertgra&)> GroupDialog;
    int GroupDialogCount = 0;
    std::function<bool(Tpertgra&)> FlowLineDialog;
    int FlowLineDialogCount = 0;
    std::function<bool(TFenduanfmCtr&)> SplitDialog;
    int SplitDialogCount = 0;
    std::function<bool(TBiaoZhu&)> AnnotationDialog;
    int AnnotationDialogCount = 0;
    std::function<bool(TFenzushuomingfmCtr&)> NoteRowDialog;
    int NoteRowDialogCount = 0;
    std::function<bool(TzresourcefmCtr&)> CustomResourceDialog;
    int CustomResourceDialogCount = 0;
    std::function<bool(TtimedicfmCtr&)> FloatDialog;
    int FloatDialogCount = 0;

    bool ShowWorkDialog(TWorktablefmCtr& controller) override
    {
        ++WorkDialogCount;
        return WorkDialog ? WorkDialog(controller) : false;
    }
    bool ShowDeleteDialog(TDeletefmCtr& controller) override
    {
        ++DeleteDialogCount;
        return DeleteDialog ? DeleteDialog(controller) : false;
    }
    bool ShowGroupDialog(Tpertgra& plan) override
    {
        ++GroupDialogCount;
        return GroupDialog ? GroupDialog(plan) : false;
    }
    bool ShowFlowLineDialog(Tpertgra& plan) override
    {
        ++FlowLineDialogCount;
        return FlowLineDialog ? FlowLineDialog(plan) : false;
    }
    bool ShowSplitDialog(TFenduanfmCtr& controller) override
    {
        ++SplitDialogCount;
        return SplitDialog ? SplitDialog(controller) : false;
    }
    bool ShowAnnotationDialog(TBiaoZhu& annotation) override
    {
        ++AnnotationDialogCount;
        return AnnotationDialog ? AnnotationDialog(annotation) : false;
    }
    bool ShowNoteRowDialog(TFenzushuomingfmCtr& controller) override
    {
        ++NoteRowDialogCount;
        return NoteRowDialog ? NoteRowDialog(controller) : false;
    }
    bool ShowCustomResourceDialog(TzresourcefmCtr& controller) override
    {
        ++CustomResourceDialogCount;
        return CustomResourceDialog ? CustomResourceDialog(controller) : false;
    }
    bool ShowFloatDialog(TtimedicfmCtr& controller) override
    {
        ++FloatDialogCount;
        return FloatDialog ? FloatDialog(controller) : false;
    }

private:
    TCommandDialogs* previous_;
};
