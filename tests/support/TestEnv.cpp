/*
 * Sets up and tears down a per-test environment and provides helpers for reading PDFs and typing
 * text. The constructor moves the working directory into a new temporary directory and builds the
 * database there with an external tool. It then points settings at a folder inside it and installs
 * a ScriptedPlatform. The destructor puts back the directory, the settings root and the platform.
 * The PDF helpers run pdftotext and read its output.
 */
#include "support/TestEnv.h"

#include "data/Schema.h"
#include "data/db/Connection.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QXmlStreamReader>
#include <stdexcept>

namespace tolvi::test {

// previousDir_ is captured in the initialiser list, before the working directory changes.
TestEnv::TestEnv() : previousDir_(QDir::currentPath()) {
    if (!tmp_.isValid())
        throw std::runtime_error("no temporary directory");
    QDir::setCurrent(tmp_.path());
    makeDatabase(dataMdb());
    SettingsStore::setRootForTesting(tmp_.filePath(QStringLiteral("settings")));
    platform_ = ScriptedPlatform::install();
}

TestEnv::~TestEnv() {
    QDir::setCurrent(previousDir_);
    SettingsStore::setRootForTesting(QString());
    setPlatform(nullptr);
}

void TestEnv::makeDatabase(const QString& path) {
    QProcess p;
    p.start(QStringLiteral(TOLVI_NEWDB_EXE), {path});
    // Gives the tool 30 seconds. A timeout or a nonzero exit throws with the tool's stderr.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error(("tolvi-newdb failed: " + p.readAllStandardError()).toStdString());
}

// Rebuilds data without the added columns by copying the rest into a new table, dropping the old
// one and renaming, all in one transaction. Names are double-quoted because some are digits, such
// as "1".
void TestEnv::dropAddedColumns(const QString& path) {
    QStringList old = schemaColumns(QStringLiteral("data"));
    for (const QString& added : addedColumns(QStringLiteral("data")))
        old.removeAll(added);
    for (QString& name : old)
        name = QLatin1Char('"') + name + QLatin1Char('"');
    db::Connection c;
    c.openFile(path, kDatabasePassword);
    c.begin();
    c.execBound(QStringLiteral("CREATE TABLE data_old AS SELECT %1 FROM data")
                    .arg(old.join(QLatin1Char(','))),
                {});
    c.execBound(QStringLiteral("DROP TABLE data"), {});
    c.execBound(QStringLiteral("ALTER TABLE data_old RENAME TO data"), {});
    c.commit();
}

QList<PdfWord> readPdfWords(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    p.waitForFinished(60000);
    QList<PdfWord> words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    // Starts at -1 so the first page element makes it 0.
    int page = -1;
    // pdftotext reports points (1/72 inch), so 72 points become 25.4 mm.
    const double mm = 25.4 / 72.0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord w;
            w.page = page;
            w.xMin = a.value(QLatin1String("xMin")).toDouble() * mm;
            w.yMin = a.value(QLatin1String("yMin")).toDouble() * mm;
            w.xMax = a.value(QLatin1String("xMax")).toDouble() * mm;
            w.yMax = a.value(QLatin1String("yMax")).toDouble() * mm;
            w.text = xml.readElementText();
            words.append(w);
        }
    }
    return words;
}

QString readPdfText(const QString& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Printable ASCII goes through keyClick as a key. Any other character, such as a Chinese one, is
// sent as a Key_unknown event carrying its text, which line edits insert.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 128 && ch.isPrint())
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace tolvi::test
