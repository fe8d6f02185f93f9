/** A web application address without its trailing slashes. */
export function trim_web_address(address: string): string {
  return address.replace(/\/+$/, '');
}

/** The web application's path of one video's page, with its comments and viewers. */
export function video_page_path(videoId: string): string {
  return `/videos/${encodeURIComponent(videoId)}`;
}

/** The address joined with a path, with exactly one "/" between them. */
export function join_web_address(address: string, path: string): string {
  return `${trim_web_address(address)}/${path.replace(/^\/+/, '')}`;
}
