#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace app {

// Which windows are loaded, by window name ("frmMeasure"). A window registers
// itself when it is created; the entry empties by itself when the window is
// destroyed. Looking a window up never creates it.
class FormRegistry {
public:
    void add(QObject* form);  // keyed by its objectName, else its class name
    void add(const QString& name, QObject* form);
    bool IsFormLoaded(const QString& name) const;
    QObject* find(const QString& name) const;
    template <typename T>
    T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }

private:
    QHash<QString, QPointer<QObject>> forms_;
};

// The program's one registry.
FormRegistry& forms();

}  // namespace app
