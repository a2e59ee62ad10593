#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace sv {

// A menu item's tag (the copying below selects by it).
int MenuTag(const QAction* item);
void SetMenuTag(QAction* item, int tag);

// Copies source's items into destination (emptied first); plain items are shared, so
// caption, shortcut, check mark, state and handler stay the same everywhere; submenus
// are copied with their caption id and tag.
void CopySubMenu(const QMenu* source, QMenu* destination);
// Every top-level menu of mainMenu whose tag equals tag is copied into popup: the
// first before popup's last item, each further one after the previous, then a separator.
void CopyTaggedMenus(const QMenuBar* mainMenu, QMenu* popup, int tag);

} // namespace sv
