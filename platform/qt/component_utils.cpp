#include "platform/qt/component_utils.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace platform {

void AddStringsToList(QStringList& list, const std::vector<UnicodeString>& texts)
{
    for (const UnicodeString& text : texts) list.push_back(QString::fromStdU16String(text));
}

void CollectOwnedComponents(std::vector<QObject*>& components, QObject* owner)
{
    // An explicit list of the objects still to visit keeps deep forms off the stack.
    std::vector<QObject*> pending(owner->children().rbegin(), owner->children().rend());
    while (!pending.empty()) {
        QObject* next = pending.back();
        pending.pop_back();
        components.push_back(next);
        pending.insert(pending.end(), next->children().rbegin(), next->children().rend());
    }
}

namespace {

// The property that holds an object's caption; none for objects without one.
const char* CaptionProperty(const QObject* object)
{
    if (qobject_cast<const QLabel*>(object) || qobject_cast<const QAbstractButton*>(object) ||
        qobject_cast<const QAction*>(object))
        return "text";
    if (qobject_cast<const QGroupBox*>(object)) return "title";
    return nullptr;
}

} // namespace

void ReapplyComponentCaptions(QObject* root, void* context, TCaptionHook hook)
{
    std::vector<QObject*> components;
    CollectOwnedComponents(components, root);
    for (QObject* component : components) {
        const char* property = CaptionProperty(component);
        if (!property) continue;
        QString caption = component->property(property).toString();
        hook(context, component, caption);
        component->setProperty(property, caption);
    }
}

void CenterControlInPanel(QWidget* control, const QWidget* panel)
{
    const int left = static_cast<int>(std::trunc((panel->width() - control->width()) * 0.5));
    control->move(left, control->y());
}

QWidget* DialogOwner(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* active = QApplication::activeWindow();
    // A tool or pop-up window (a search list over its edit) stands for the
    // window it belongs to.
    while (active && (active->windowType() == Qt::Tool || active->windowType() == Qt::Popup) && active->parentWidget())
        active = active->parentWidget()->window();
    return active ? active : fallback;
}

} // namespace platform
