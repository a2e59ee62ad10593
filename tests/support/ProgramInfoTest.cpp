#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "QtPrinters.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;
using namespace sv;

// The test programs stand without the shipped files beside them, as an installed program
// does: the data folder is then share/sviewer beside the bin folder.
TEST(ProgramInfo, DataFolderOfAnInstalledProgramIsShareBesideBin)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    ASSERT_FALSE(QFileInfo::exists(programFolder + u"/templates"_s));
    ASSERT_FALSE(QFileInfo::exists(programFolder + u"/locale"_s));
    EXPECT_EQ(ProgramDataFolder(), QDir::cleanPath(programFolder + u"/../share/sviewer"_s));
}
