/*
 * Turns an errno value or a file's mode bits into a short Russian clause, without capital or full
 * stop so that it fits inside a longer message.
 */
#include "system_errors.h"

#include <cerrno>
#include <sys/stat.h>

std::string systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "файл не найден";
    case ENOTDIR:
        return "часть пути к нему не является папкой";
    case EACCES:
    case EPERM:
        return "нет доступа";
    case EROFS:
        return "диск доступен только для чтения";
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "исчерпана дисковая квота";
    case EISDIR:
        return "это папка, а не файл";
    // flock with LOCK_NB reports this while another holds the lock. On Linux EAGAIN is the same
    // number, so a second case for it would not compile.
    case EWOULDBLOCK:
        return "файл занят другой программой";
    case EBUSY:
    case ETXTBSY:
        return "файл занят";
    case EMFILE:
        return "программа открыла слишком много файлов";
    case ENFILE:
        return "в системе открыто слишком много файлов";
    case EIO:
        return "ошибка ввода-вывода";
    // open with O_NOFOLLOW fails this way on a symbolic link.
    case ELOOP:
        return "это символическая ссылка, а не обычный файл";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case EEXIST:
        return "файл уже существует";
    case ENXIO:
    case ENODEV:
        return "устройство недоступно";
    case ENOMEM:
        return "не хватает памяти";
    default:
        return "системная ошибка № " + std::to_string(error);
    }
}

// Expects a mode already found not to be a regular file; a regular one would get the last text
// too.
std::string notRegularFileText(mode_t mode) {
    if (S_ISDIR(mode))
        return systemErrorText(EISDIR);
    // Only lstat and its like show a link; stat follows it.
    if (S_ISLNK(mode))
        return systemErrorText(ELOOP);
    if (S_ISFIFO(mode))
        return "это канал, а не обычный файл";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "это устройство, а не обычный файл";
    if (S_ISSOCK(mode))
        return "это сокет, а не обычный файл";
    return "это не обычный файл";
}
