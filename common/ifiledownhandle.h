#pragma once

#include <QtGlobal>

struct HttpTaskInfo;

// Hubcore builds with hidden symbols; it exports this class, which the others import.
#ifdef hubcore_EXPORTS
#  define VD_FILEDOWNHANDLE_API Q_DECL_EXPORT
#else
#  define VD_FILEDOWNHANDLE_API Q_DECL_IMPORT
#endif

// Receiver of one HTTP task's callbacks (IHttpDaoMgr). The callbacks may come from the
// network plug-in's thread. This is Hubcore's callback interface: its destructor is
// defined in Hubcore, so every implementer links Hubcore.
class VD_FILEDOWNHANDLE_API IFileDownHandle
{
public:
    // Removes the handle from the HTTP manager, so no callback reaches a destroyed handle.
    virtual ~IFileDownHandle();
    virtual void onDownloadFinished(const HttpTaskInfo& task) = 0;
    virtual void onDownloadProgress(const HttpTaskInfo& task, qint64 received, qint64 total) = 0;
    virtual void onDownloadFailed(const HttpTaskInfo& task) = 0;
};
