import type { SafeStorage } from '../../../common/safe_storage';
import type { ScreenshotFormat } from '../render/render_screenshot';

export const FORMAT_KEY = 'vantorix-screenshot-format';
const MAX_NAME_LENGTH = 120;

/** The file name made from a title: separators turned into "-", white space into single spaces, 120 characters. */
export function clean_file_name(title: string): string {
  const cleaned = title
    .replace(/[\\/:*?"<>|]+/g, '-')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, MAX_NAME_LENGTH);
  return cleaned === '' ? 'Screenshot' : cleaned;
}

export function file_name_for(name: string, format: ScreenshotFormat): string {
  return `${clean_file_name(name)}${format === 'jpeg' ? '.jpg' : '.png'}`;
}

/** The editor window's title: the path's last segment without ".png" in any case. */
export function title_from_path(path: string): string {
  const last = path.split('/').filter((segment) => segment !== '').pop() ?? '';
  const title = last.replace(/\.png$/i, '');
  return title === '' ? 'Screenshot' : title;
}

export function read_format_preference(storage: SafeStorage): ScreenshotFormat {
  return storage.text(FORMAT_KEY) === 'jpeg' ? 'jpeg' : 'png';
}

export function write_format_preference(storage: SafeStorage, format: ScreenshotFormat): void {
  // A preference that cannot be kept costs only the next window's choice.
  storage.write(FORMAT_KEY, format);
}
