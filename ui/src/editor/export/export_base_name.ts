export const FALLBACK_BASE_NAME = 'vantorix-recording';
const MAX_BASE_CHARS = 80;
const RESERVED = /^(con|prn|aux|nul|com\d|lpt\d)$/i;

/** The base of every exported file name, made from a title. */
export function export_base_name(title: string): string {
  let name = title
    .normalize('NFKD')
    .replace(/\p{Cc}/gu, '')
    .replace(/[/\\:*?"<>|]+/g, '-')
    .replace(/\.+/g, '.')
    .replace(/[^\p{L}\p{N}._ -]/gu, '')
    .trim()
    .replace(/[. ]+$/, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^[. -]+/, '');
  name = Array.from(name).slice(0, MAX_BASE_CHARS).join('');
  name = name.replace(/\.(webm|mp4|mov|json)$/i, '');
  return name === '' || RESERVED.test(name) ? FALLBACK_BASE_NAME : name;
}
