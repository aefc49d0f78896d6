// Small services over the widgets of a form: filling a list from texts,
// walking every object a form owns, passing every caption through a hook,
// centring a control in a panel, and the window a dialog opens over.
#pragma once

#include "platform/types.h"

#include <QString>
#include <QStringList>

#include <vector>

class QObject;
class QWidget;

namespace platform {

// Appends every text in order; the list is not emptied first.
void AddStringsToList(QStringList& list, const std::vector<UnicodeString>& texts);

// Appends every object below the owner, depth first, each before the objects it owns.
void CollectOwnedComponents(std::vector<QObject*>& components, QObject* owner);

// The hook a caption passes through; it may change the text.
using TCaptionHook = void (*)(void* context, QObject* component, QString& caption);
// Passes the caption of every captioned object below the root (labels, buttons,
// group boxes, actions), in the order above, through the hook and writes it back.
void ReapplyComponentCaptions(QObject* root, void* context, TCaptionHook hook);

// Puts the control's left edge where it stands in the horizontal middle of
// the panel, truncated toward zero; its top stays.
void CenterControlInPanel(QWidget* control, const QWidget* panel);

// The window a dialog opens over, so that it stacks above the window it was
// opened from: the modal window in front (the print preview stays on top of
// the others), else the active window, else the fallback.
QWidget* DialogOwner(QWidget* fallback = nullptr);

} // namespace platform
