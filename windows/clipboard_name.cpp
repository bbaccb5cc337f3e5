/*
 * Writes a name to the clipboard as text plus raw bytes, and reads both back, keeping the bytes
 * only when they still match the text.
 */
#include "windows/clipboard_name.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace varnolo {

namespace {

const QString bytesType = QStringLiteral("application/x-varnolo-name-bytes");

} // namespace

void putNameOnClipboard(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setText(readableName(bytes));
    data->setData(bytesType, bytes);
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

ListedName nameOnClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    ListedName name{{}, clipboard->text()};
    const QMimeData* data = clipboard->mimeData();
    if (data && data->hasFormat(bytesType)) {
        const QByteArray bytes = data->data(bytesType);
        if (readableName(bytes) == name.text)
            name.bytes = bytes;
    }
    return name;
}

} // namespace varnolo
