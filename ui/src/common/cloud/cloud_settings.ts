/** The cloud connection settings as `get_settings` gives them. */
export interface CloudSettings {
  readonly webUrl: string;
  readonly convexUrl: string;
  readonly organizations: boolean;
}

/** The settings of a `get_settings` reply; null for anything that is not such a record. */
export function read_cloud_settings(reply: unknown): CloudSettings | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { webUrl, convexUrl, organizations } = reply as Record<string, unknown>;
  if (typeof webUrl !== 'string' || typeof convexUrl !== 'string') return null;
  return { webUrl, convexUrl, organizations: organizations === true };
}

/** The earlier settings object while both addresses are unchanged, so nothing that depends on it runs again. */
export function keep_cloud_settings(earlier: CloudSettings | null, next: CloudSettings): CloudSettings {
  return earlier !== null && earlier.webUrl === next.webUrl && earlier.convexUrl === next.convexUrl ? earlier : next;
}
