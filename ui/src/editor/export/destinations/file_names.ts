import type { OutputAspect } from '../../../edit_model/state/edit_state_types';

/** A file name the core's file-name rule takes, keeping its extension. */
export function desktop_file_name(name: string): string {
  const dot = name.lastIndexOf('.');
  const extension = dot >= 0 && dot < name.length - 1 ? name.slice(dot + 1).toLowerCase() : 'mp4';
  const cleaned = name
    .replace(/[^A-Za-z0-9._-]+/g, '-')
    .replace(/-+/g, '-')
    .replace(/\.+/g, '.')
    .replace(/^[-.]+|[-.]+$/g, '');
  const suffix = `.${extension}`;
  // Cut before the extension, so a long name keeps it and still passes the core's rule.
  if (cleaned.toLowerCase().endsWith(suffix) && cleaned.length > suffix.length) {
    return cleaned.length <= 160 ? cleaned : `${cleaned.slice(0, 160 - suffix.length)}${cleaned.slice(-suffix.length)}`;
  }
  if (cleaned === '') return `recording${suffix}`;
  return `${cleaned.replace(/\.[A-Za-z0-9]+$/, '').slice(0, 150)}${suffix}`;
}

const ASPECT_NAMES: Readonly<Record<string, string>> = { '16:9': 'Wide', '1:1': 'Square', '4:5': 'Portrait', '9:16': 'Vertical' };

/** The title of an uploaded shape. */
export function upload_title(title: string, aspect: OutputAspect | null): string {
  const base = title.trim() !== '' ? title.trim() : 'Untitled recording';
  const name = aspect !== null ? (ASPECT_NAMES[aspect] ?? 'Original') : 'Original';
  return Array.from(`${base} · ${name} ${aspect ?? ''}`.trimEnd()).slice(0, 200).join('');
}

/** The GIF dialog's file name as the exports folder takes it. */
export function gif_file_name(name: string): string {
  const cleaned = name.replace(/[^A-Za-z0-9._-]+/g, '-').replace(/^[-.]+/, '');
  return /\.gif$/i.test(cleaned) && cleaned.length > 4 ? cleaned : 'recording.gif';
}
