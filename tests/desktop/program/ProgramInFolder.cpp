// The program as the desktop tests start it: the program's own start, with
// its shared and per-user data folders under the folder named first on the
// command line in place of the machine's, so that a test never touches a
// practice's files and tests running side by side never share theirs.
#include "app/Main.h"
#include "core/Paths.h"

#include <QString>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString base = QString::fromLocal8Bit(argv[1]);
    app::BaseFolders folders;
    folders.commonDocuments = base + QStringLiteral("/shared");
    folders.commonAppData = folders.commonDocuments;
    folders.localAppData = base + QStringLiteral("/user");
    folders.personal = base + QStringLiteral("/documents");
    app::setBaseFolders(folders);
    argv[1] = argv[0];
    return app::Main(argc - 1, argv + 1);
}
