/** What the import dialog starts from: the video and, optionally, the camera layer. */
export interface ImportChoice {
  readonly path: string;
  readonly cameraPath: string | null;
}

export const DEFAULT_IMPORT_TITLE = 'Imported video';
export const IMPORT_FAILED = 'Could not import the video';
export const NO_VIDEO_DROPPED = 'Drop an MP4, MOV or WebM video to import it.';
const MAX_TITLE_CHARS = 200;
const VIDEO_EXTENSIONS: ReadonlySet<string> = new Set(['mp4', 'mov', 'm4v', 'webm']);

function lastPart(path: string): string {
  return path.split(/[/\\]/).pop() ?? '';
}

/** The file name without its extension (a leading dot is no extension), trimmed, at most 200 characters; "Imported video" when blank. */
export function path_stem(path: string): string {
  const name = lastPart(path);
  const dot = name.lastIndexOf('.');
  const stem = (dot > 0 ? name.slice(0, dot) : name).trim();
  const cut = [...stem].slice(0, MAX_TITLE_CHARS).join('');
  return cut === '' ? DEFAULT_IMPORT_TITLE : cut;
}

/** Whether a dropped file's name ends in .mp4, .mov, .m4v or .webm (any case). */
export function is_video_file_name(path: string): boolean {
  const name = lastPart(path);
  const dot = name.lastIndexOf('.');
  return dot >= 0 && VIDEO_EXTENSIONS.has(name.slice(dot + 1).toLowerCase());
}

const CAMERA_WORD = /(?<![a-z])(?:webcam|facecam|camera|cam|face)(?![a-z])/i;

/** Whether a file name reads like a camera recording: cam, camera, webcam, facecam or face as a word of its own. */
export function looks_like_camera(path: string): boolean {
  return CAMERA_WORD.test(lastPart(path));
}

/** The choice a drop of files makes, or the sentence that says none of them is a video. */
export function drop_choice(paths: readonly string[]): { readonly choice: ImportChoice } | { readonly error: string } {
  const videos = paths.filter(is_video_file_name);
  const [first, second] = videos;
  if (first === undefined) return { error: NO_VIDEO_DROPPED };
  if (second === undefined) return { choice: { path: first, cameraPath: null } };
  if (looks_like_camera(first) && !looks_like_camera(second)) return { choice: { path: second, cameraPath: first } };
  return { choice: { path: first, cameraPath: second } };
}
