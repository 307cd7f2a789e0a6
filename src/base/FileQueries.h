#pragma once

#include <windows.h>

bool IsAbsolutePath(const char* path);
// Creates each folder of path in turn; a drive component is passed over.
void CreateDirectoryTree(const char* path);
// Drive index (0 = A:) of the next drive below startIndex (-1: start at Z:) that matches,
// or -1.
int FindDrive(int driveType, int startIndex, const char* volumeLabel, const char* name);
bool FileExists(const char* path);
// Like FileExists, but false at once for a drive without a readable volume.
bool FileExistsOnVolume(const char* path);
