import type { Picture, RenderSources, SourceFacts } from './render_types';

/** The size a screen picture is laid out at while its own is not known. */
export const UNKNOWN_SCREEN_SIZE = { width: 1280, height: 720 } as const;
/** The size a camera picture is laid out at while its own is not known. */
export const UNKNOWN_CAMERA_SIZE = { width: 640, height: 480 } as const;

/** A picture's size, or the stand-in while it has none. */
export function picture_size(picture: Picture | null | undefined, unknown: { readonly width: number; readonly height: number }) {
  const known = picture !== null && picture !== undefined && picture.width > 0 && picture.height > 0;
  return known ? { width: picture.width, height: picture.height } : unknown;
}

/** The screen picture of a frame: the separate screen video, else the single one. */
export function screen_picture(sources: RenderSources): Picture | null {
  return sources.screen ?? sources.primary ?? null;
}

export function source_facts(sources: RenderSources): SourceFacts {
  const size = picture_size(screen_picture(sources), UNKNOWN_SCREEN_SIZE);
  return {
    sourceAspect: size.width / size.height,
    separateLayers: sources.screen !== null && sources.screen !== undefined && sources.camera !== null && sources.camera !== undefined,
    cutoutAvailable: sources.cutout !== null && sources.cutout !== undefined,
  };
}
