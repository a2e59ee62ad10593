#pragma once

#include <QString>

class QObject;

namespace sv {

// Windows keep the message id of each caption on the object that shows it; a
// language switch translates them all again from their ids. Texts set at run time
// carry no id and are left as they are.
void SetTextId(QObject* object, const QString& id);
QString TextId(const QObject* object);
// Translates root and every object below it that carries an id.
void TranslateForm(QObject* root);

} // namespace sv
