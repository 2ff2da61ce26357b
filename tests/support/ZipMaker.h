#pragma once
// Zip archives for tests, made with minizip: members with any name (unsafe
// ones too) and any bytes, deflated or stored. Header only; the test
// program must link minizip (the points-list library does).

#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

struct ZipMember {
    QString Name;
    QByteArray Bytes;
};

// Writes the archive; false when minizip fails.
inline bool MakeZip(const QString& path, const QList<ZipMember>& members, bool deflate = true)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipMember& m : members) {
        zip_fileinfo info{};
        const QByteArray name = m.Name.toUtf8();
        ok = ok && zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, m.Bytes.constData(), static_cast<unsigned>(m.Bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
