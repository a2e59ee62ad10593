/*
 * Tags menu actions with an integer kept as a dynamic property and builds copies of menus from
 * those tags. CopySubMenu and CopyMenu call each other. Each submenu becomes a new QMenu owned by
 * its destination, carrying over its caption id and tag. Plain actions are added as the same
 * objects, so every copy shares their handlers and states.
 */
#include "MenuTools.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include "ui/window/FormTranslation.h"

namespace sv {

namespace {

constexpr const char* tagProperty = "svMenuTag";

QMenu* CopyMenu(const QMenu* source, QWidget* parent)
{
    auto* copy = new QMenu(source->title(), parent);
    copy->setObjectName(source->objectName());
    if (const QString id = TextId(source->menuAction()); !id.isEmpty())
        SetTextId(copy->menuAction(), id);
    SetMenuTag(copy->menuAction(), MenuTag(source->menuAction()));
    CopySubMenu(source, copy);
    return copy;
}

} // namespace

int MenuTag(const QAction* item)
{
    // An item that was never tagged reads as 0, because an unset property converts to 0.
    return item->property(tagProperty).toInt();
}

void SetMenuTag(QAction* item, int tag)
{
    item->setProperty(tagProperty, tag);
}

void CopySubMenu(const QMenu* source, QMenu* destination)
{
    Q_ASSERT_X(source, "CopySubMenu", "no source menu item");
    Q_ASSERT_X(destination, "CopySubMenu", "no destination menu item");
    // Removed items are deleted only when the destination owns them. Shared actions are just taken
    // out, because other menus still show them.
    for (QAction* old : destination->actions()) {
        destination->removeAction(old);
        if (QMenu* sub = old->menu(); sub && sub->parent() == destination)
            delete sub;
        else if (old->parent() == destination)
            delete old;
    }
    for (QAction* item : source->actions()) {
        if (item->isSeparator())
            destination->addSeparator();
        else if (const QMenu* sub = item->menu())
            destination->addMenu(CopyMenu(sub, destination));
        else
            destination->addAction(item);
    }
}

void CopyTaggedMenus(const QMenuBar* mainMenu, QMenu* popup, int tag)
{
    // Taken once before the loop. Every copy is inserted before this same item, so the copies keep
    // mainMenu's order. A popup with no items gives nullptr, which makes the inserts append.
    QAction* before = popup->actions().isEmpty() ? nullptr : popup->actions().constLast();
    bool copied = false;
    for (QAction* item : mainMenu->actions()) {
        if (MenuTag(item) != tag || !item->menu())
            continue;
        popup->insertMenu(before, CopyMenu(item->menu(), popup));
        copied = true;
    }
    if (copied)
        popup->insertSeparator(before);
}

} // namespace sv
