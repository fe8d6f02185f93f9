import { count, non_empty_text, read_records, text } from './record_values';

/** A screenshot of the screenshot folder, as `list_screenshots` gives it. */
export interface ScreenshotSummary {
  readonly path: string;
  readonly fileName: string;
  readonly title: string;
  readonly createdAt: number;
  readonly sizeBytes: number;
  readonly width: number;
  readonly height: number;
  readonly shareUrl: string | null;
  readonly edited: boolean;
}

/** The screenshots of a `list_screenshots` reply; entries without a path are left out. */
export function read_screenshots(reply: unknown): readonly ScreenshotSummary[] {
  return read_records(reply, (shot) => {
    const path = non_empty_text(shot.path);
    if (path === null) return null;
    const fileName = text(shot.fileName) ?? path.split('/').pop() ?? path;
    return {
      path,
      fileName,
      title: text(shot.title) ?? fileName,
      createdAt: count(shot.createdAt) ?? 0,
      sizeBytes: count(shot.sizeBytes) ?? 0,
      width: count(shot.width) ?? 0,
      height: count(shot.height) ?? 0,
      shareUrl: non_empty_text(shot.shareUrl),
      edited: shot.edited === true,
    };
  });
}
