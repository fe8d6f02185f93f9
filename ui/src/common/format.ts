const KILOBYTE = 1024;
const MEGABYTE = 1024 * 1024;
const GIGABYTE = 1024 * 1024 * 1024;

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** "Vantorix {kind} {YYYY}-{MM}-{DD} at {HH}.{mm}.{ss}" in local time. */
export function captureName(kind: string, now: Date = new Date()): string {
  const date = `${now.getFullYear()}-${twoDigits(now.getMonth() + 1)}-${twoDigits(now.getDate())}`;
  const time = `${twoDigits(now.getHours())}.${twoDigits(now.getMinutes())}.${twoDigits(now.getSeconds())}`;
  return `Vantorix ${kind} ${date} at ${time}`;
}

/** A clock-style duration: "2:03" below an hour, "1:02:03" from an hour on. */
export function format_duration(milliseconds: number): string {
  const seconds = Math.max(0, Math.round(milliseconds / 1000));
  const minutes = Math.floor(seconds / 60);
  const hours = Math.floor(minutes / 60);
  if (hours > 0) {
    return `${hours}:${twoDigits(minutes % 60)}:${twoDigits(seconds % 60)}`;
  }
  return `${minutes}:${twoDigits(seconds % 60)}`;
}

/** A size in KB (never below 1 KB), MB with one decimal or GB with two. */
export function format_size(bytes: number): string {
  if (bytes < MEGABYTE) {
    return `${Math.max(1, Math.round(bytes / KILOBYTE))} KB`;
  }
  if (bytes < GIGABYTE) {
    return `${(bytes / MEGABYTE).toFixed(1)} MB`;
  }
  return `${(bytes / GIGABYTE).toFixed(2)} GB`;
}
