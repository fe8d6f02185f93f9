const CONTROL = /[\u0000-\u001f\u007f]/g;
const LONGEST_TITLE = 120;

/** A media item's name: control characters as spaces, white space collapsed, at most 120 characters, "Untitled" when nothing is left. */
export function media_title(text: string): string {
  const cleaned = text.replace(CONTROL, ' ').replace(/\s+/g, ' ').trim().slice(0, LONGEST_TITLE).trim();
  return cleaned === '' ? 'Untitled' : cleaned;
}

/** A name from a file's: "My_clip_final.mov" is "My clip final". */
export function media_title_from_file(fileName: string): string {
  return media_title(fileName.replace(/\.[A-Za-z0-9]{1,5}$/, '').replace(/_/g, ' '));
}

/** "Used in 1 project", "Used in 3 projects". */
export function usage_text(projects: number): string {
  return `Used in ${projects} ${projects === 1 ? 'project' : 'projects'}`;
}
