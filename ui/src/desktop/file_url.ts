import type { Bridge } from './bridge';

/** The address through which the web view loads a local file, or null for an empty path. */
export function file_url(bridge: Pick<Bridge, 'convertFileSrc'>, path: string | null | undefined): string | null {
  if (path === null || path === undefined || path === '') return null;
  return bridge.convertFileSrc(path, 'asset');
}
