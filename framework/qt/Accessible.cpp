#include "framework/qt/Accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QKeySequence>
#include <QStyle>
#include <QToolButton>
#include <vector>

#include "framework/Dialog.h"
#include "framework/FrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"
#include "framework/qt/WndWidget.h"

namespace {

// A menu text as it is read out: "&&" is an ampersand, a lone "&" marks the
// access key and is not read.
QString WithoutAccessMark(const QString& text)
{
    QString read;
    read.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            read += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            read += u'&';
            ++i;
        }
    }
    return read;
}

// The access key as Qt's menu items give it: "Alt+" and the marked letter.
QString AccessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return QKeySequence { Qt::ALT }.toString(QKeySequence::NativeText) + text[i + 1];
        ++i;
    }
    return {};
}

CWnd* OwnerOf(QObject* object)
{
    auto* widget = dynamic_cast<afx::WndWidget*>(object);
    return widget != nullptr ? widget->Owner() : nullptr;
}

// Qt names the application by its application name, which carries the
// application id here (the X11 window class is made of it); a screen reader
// says the program's own name instead.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        const char* name = AfxGetAppName();
        if (t == QAccessible::Name && name != nullptr && *name != '\0')
            return QString::fromUtf8(name);
        return QAccessibleApplication::text(t);
    }
};

// A window of the framework's: Qt sees a plain widget, the framework knows
// what it is. A window without a text of its own (the frame's pane) is named
// after the top-level window it lies in.
class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget { widget, role }
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty() || role() != QAccessible::Canvas)
            return own;
        return widget()->window()->windowTitle();
    }
};

// One pane of a status bar: painted by the bar, so it has no widget of its own.
class PaneAccessible final : public QAccessibleInterface {
public:
    PaneAccessible(QWidget* bar, int index)
        : m_bar { bar }
        , m_index { index }
    {
    }
    bool isValid() const override
    {
        const CStatusBar* bar = Bar();
        return bar != nullptr && m_index < bar->GetCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const CStatusBar* bar = Bar();
        if (t != QAccessible::Name || bar == nullptr)
            return {};
        return QString::fromStdString(bar->GetPaneText(m_index));
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        const CStatusBar* bar = Bar();
        if (bar == nullptr)
            return {};
        CRect r;
        bar->GetItemRect(m_index, &r);
        const QPoint origin = m_bar->mapToGlobal(static_cast<afx::WndWidget*>(m_bar.data())->ClientRect().topLeft());
        return QRect { origin + QPoint { r.left, r.top }, QSize { r.Width(), r.Height() } };
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (!m_bar || !m_bar->isVisible())
            state.invisible = true;
        return state;
    }

private:
    const CStatusBar* Bar() const { return m_bar ? dynamic_cast<const CStatusBar*>(OwnerOf(m_bar.data())) : nullptr; }

    QPointer<QWidget> m_bar;
    int m_index;
};

// A status bar, named by its message pane as Qt's own status bar is, with one
// child for each pane.
class StatusBarAccessible final : public WindowAccessible {
public:
    explicit StatusBarAccessible(QWidget* widget)
        : WindowAccessible { widget, QAccessible::StatusBar }
    {
    }
    ~StatusBarAccessible()
    {
        for (const QAccessible::Id id : m_panes)
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override
    {
        const CStatusBar* bar = Bar();
        return bar != nullptr ? bar->GetCount() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (static_cast<int>(m_panes.size()) <= index) {
            const int next = static_cast<int>(m_panes.size());
            m_panes.push_back(QAccessible::registerAccessibleInterface(new PaneAccessible { widget(), next }));
        }
        return QAccessible::accessibleInterface(m_panes[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < m_panes.size(); ++i) {
            if (QAccessible::accessibleInterface(m_panes[i]) == child)
                return static_cast<int>(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (QAccessibleInterface* pane = child(i); pane != nullptr && pane->rect().contains(x, y))
                return pane;
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const CStatusBar* bar = Bar();
        if (t != QAccessible::Name || bar == nullptr || bar->GetCount() == 0)
            return WindowAccessible::text(t);
        return QString::fromStdString(bar->GetPaneText(0));
    }

private:
    const CStatusBar* Bar() const { return dynamic_cast<const CStatusBar*>(OwnerOf(widget())); }

    mutable std::vector<QAccessible::Id> m_panes;
};

// Qt's own buttons and menu items run their action inside the screen
// reader's call, which then waits for as long as a modal box that the command
// opens stays up. Posted, the action answers at once.
void Post(QObject* target, void (*run)(QObject*))
{
    QPointer<QObject> guarded { target };
    QMetaObject::invokeMethod(
        target,
        [guarded, run] {
            if (guarded)
                run(guarded.data());
        },
        Qt::QueuedConnection);
}

// A toolbar button: a push button named by its tooltip text.
class ToolButtonAccessible final : public QAccessibleWidget {
public:
    explicit ToolButtonAccessible(QToolButton* button)
        : QAccessibleWidget { button, QAccessible::PushButton }
    {
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            Post(widget(), [](QObject* button) { static_cast<QToolButton*>(button)->click(); });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A menu item. Its text may carry a shortcut label after a tab, which Qt's
// menus show at the right and Qt's accessible item would read as part of its
// name: here the name is the part before the tab and the shortcut is the
// item's key binding, as for an item that has a shortcut of its own; an item
// without one has its access key, as in Qt.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu* menu, QAction* action)
        : m_menu { menu }
        , m_action { action }
    {
    }
    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const QString whole = m_action->text();
        const qsizetype tab = whole.indexOf(u'\t');
        switch (t) {
        case QAccessible::Name:
            return WithoutAccessMark(whole.left(tab));
        case QAccessible::Accelerator:
            return tab >= 0 ? whole.mid(tab + 1) : AccessKey(whole);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        const QRect r = m_menu->actionGeometry(m_action);
        return r.translated(m_menu->mapToGlobal(QPoint { 0, 0 }));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_menu->isVisible() || !m_action->isVisible())
            state.invisible = true;
        if (m_menu->activeAction() == m_action)
            state.focused = true;
        if (m_menu->style()->styleHint(QStyle::SH_Menu_MouseTracking))
            state.hotTracked = true;
        state.disabled = !m_action->isEnabled();
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && m_action->isEnabled())
            Post(m_action, [](QObject* action) { static_cast<QAction*>(action)->trigger(); });
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name != pressAction())
            return {};
        return { text(QAccessible::Accelerator) };
    }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QMenu* MenuOf(const QAction* action)
{
    for (QObject* object : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(object); menu != nullptr)
            return menu;
    }
    return nullptr;
}

QAccessibleInterface* ForWindow(afx::WndWidget* widget)
{
    CWnd* owner = widget->Owner();
    if (owner == nullptr)
        return nullptr;
    if (dynamic_cast<CStatusBar*>(owner) != nullptr)
        return new StatusBarAccessible { widget };
    if (dynamic_cast<CToolBar*>(owner) != nullptr)
        return new WindowAccessible { widget, QAccessible::ToolBar };
    if (dynamic_cast<CDialog*>(owner) != nullptr)
        return new WindowAccessible { widget, QAccessible::Dialog };
    if (widget->isWindow())
        return new WindowAccessible { widget, QAccessible::Window };
    // Any other child window paints its own face: the view is one.
    return new WindowAccessible { widget, QAccessible::Canvas };
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (object == qApp)
        return new ApplicationAccessible;
    if (auto* action = qobject_cast<QAction*>(object); action != nullptr) {
        QMenu* menu = MenuOf(action);
        if (menu == nullptr || action->isSeparator() || action->menu() != nullptr)
            return nullptr;
        return new MenuItemAccessible { menu, action };
    }
    if (auto* button = qobject_cast<QToolButton*>(object); button != nullptr) {
        const CWnd* bar = OwnerOf(button->parentWidget());
        return dynamic_cast<const CToolBar*>(bar) != nullptr ? new ToolButtonAccessible { button } : nullptr;
    }
    // The framework's windows have QWidget's meta-object: asked for that class.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    if (auto* widget = dynamic_cast<afx::WndWidget*>(object); widget != nullptr)
        return ForWindow(widget);
    // The small frame a floating bar lives in is a top-level window too.
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() && widget->parentWidget() != nullptr
        && dynamic_cast<afx::WndWidget*>(widget->parentWidget()->window()) != nullptr)
        return new WindowAccessible { widget, QAccessible::Window };
    return nullptr;
}

} // namespace

namespace afx {

void InstallAccessibility()
{
    QAccessible::removeFactory(Factory);
    QAccessible::installFactory(Factory);
}

void PaneTextChanged(const CStatusBar& bar, int index)
{
    if (!QAccessible::isActive() || afx::WidgetOf(bar.m_hWnd) == nullptr)
        return;
    QAccessibleInterface* barAccessible = QAccessible::queryAccessibleInterface(afx::WidgetOf(bar.m_hWnd));
    if (barAccessible == nullptr)
        return;
    if (QAccessibleInterface* pane = barAccessible->child(index); pane != nullptr) {
        QAccessibleEvent changed { pane, QAccessible::NameChanged };
        QAccessible::updateAccessibility(&changed);
    }
    if (index == 0) {
        QAccessibleEvent changed { barAccessible, QAccessible::NameChanged };
        QAccessible::updateAccessibility(&changed);
    }
}

} // namespace afx
