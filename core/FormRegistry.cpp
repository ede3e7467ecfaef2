/*
 * Maps window names to guarded pointers, so a destroyed window reads as not loaded although its
 * name stays in the hash.
 */
#include "core/FormRegistry.h"

namespace app {

void FormRegistry::add(QObject* form) {
    if (!form) return;
    const QString name = form->objectName().isEmpty()
                             ? QString::fromLatin1(form->metaObject()->className())
                             : form->objectName();
    add(name, form);
}

// A form added under a name already present replaces the earlier one, even if that one still
// exists.
void FormRegistry::add(const QString& name, QObject* form) { forms_.insert(name, form); }

bool FormRegistry::IsFormLoaded(const QString& name) const { return find(name) != nullptr; }

QObject* FormRegistry::find(const QString& name) const {
    const auto it = forms_.constFind(name);
    return it == forms_.constEnd() ? nullptr : it->data();
}

FormRegistry& forms() {
    static FormRegistry registry;
    return registry;
}

}  // namespace app
