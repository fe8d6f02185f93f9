const KIB = 1024;
const MIB = 1024 * KIB;
const GIB = 1024 * MIB;

/**
 * A stored size as the storage section shows it: GB with one decimal (none from 10 GB, ".0"
 * dropped), whole MB from 1 MB, "0 MB" for nothing, else whole KB and at least 1.
 */
export function storage_size_text(bytes: number): string {
  const size = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  if (size >= GIB) {
    const gib = size / GIB;
    return `${(gib >= 10 ? Math.round(gib).toString() : gib.toFixed(1)).replace(/\.0$/, '')} GB`;
  }
  if (size >= MIB) return `${Math.round(size / MIB)} MB`;
  if (size === 0) return '0 MB';
  return `${Math.max(1, Math.round(size / KIB))} KB`;
}

/** The reply of `storage:usage`, each missing or malformed size read as 0. */
export interface StorageUsageReply {
  readonly totalBytes: number;
  readonly videoBytes: number;
  readonly editingBytes: number;
  readonly screenshotBytes: number;
  readonly sopImageBytes: number;
  readonly mediaBytes: number;
}

export function read_storage_usage(reply: unknown): StorageUsageReply {
  const record = typeof reply === 'object' && reply !== null ? (reply as Record<string, unknown>) : {};
  const size = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);
  return {
    totalBytes: size(record.totalBytes),
    videoBytes: size(record.videoBytes),
    editingBytes: size(record.editingBytes),
    screenshotBytes: size(record.screenshotBytes),
    sopImageBytes: size(record.sopImageBytes),
    mediaBytes: size(record.mediaBytes),
  };
}

/** The rows of the section: videos always, the other kinds only when they hold something. */
export function storage_rows(usage: StorageUsageReply): readonly { readonly label: string; readonly size: string }[] {
  const rows: [string, number, boolean][] = [
    ['Videos', usage.videoBytes, true],
    ['Editing files', usage.editingBytes, false],
    ['Screenshots', usage.screenshotBytes, false],
    ['SOP images', usage.sopImageBytes, false],
    ['Media', usage.mediaBytes, false],
  ];
  return rows.filter(([, bytes, always]) => always || bytes > 0).map(([label, bytes]) => ({ label, size: storage_size_text(bytes) }));
}
