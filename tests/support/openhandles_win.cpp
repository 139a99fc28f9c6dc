// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The process's entries in the system's handle table.  (GetProcessHandleCount
// would be simpler, but Wine answers it with 0.)

#include "openhandles.h"

#include <windows.h>
#include <winternl.h>

#include <vector>

int openHandleCount()
{
    using Query = NTSTATUS(NTAPI *)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return -1;
    constexpr NTSTATUS lengthMismatch = NTSTATUS(0xC0000004L);
    std::vector<char> buffer(1 << 16);
    NTSTATUS status;
    while ((status = query(SystemHandleInformation, buffer.data(), ULONG(buffer.size()),
                           nullptr)) == lengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status < 0)
        return -1;
    const auto *table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION *>(buffer.data());
    const ULONG self = GetCurrentProcessId();
    int count = 0;
    for (ULONG i = 0; i < table->Count; ++i)
        count += table->Handle[i].OwnerPid == self;
    return count;
}
