/*
 * Runs command-line PDF tools to their end and hands the result to tests as text or as an image.
 */
#include "pdf_tools.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // A tool that cannot be started also lands here, since waitForFinished then returns false.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QImage pdfPage(const QString& pdf, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, prefix});
    // pdftoppm adds ".png" to the prefix itself. After a failed run the image is null, unless an
    // earlier page.png is still in the folder.
    return QImage(prefix + QStringLiteral(".png"));
}

QString pdfText(const QString& pdf) {
    return runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}
