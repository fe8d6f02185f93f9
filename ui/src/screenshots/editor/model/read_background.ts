import type { Backdrop, BackgroundAspect, BlurTint, ScreenshotBackground } from './document_types';
import { clamped_number, finite, is_record, read_backdrop_color } from './read_values';
import { BACKGROUND_ASPECTS, DEFAULT_BACKGROUND, DEFAULT_IMAGE_BACKDROP_COLOR, WALLPAPERS } from './vocabulary';

const IMAGE_ID = /^[A-Za-z0-9_-]{1,80}$/;
const DEFAULT_GRADIENT_ANGLE = 135;
const MAX_GRADIENT_COLORS = 4;

function read_tint(value: unknown): BlurTint {
  return value === 'dark' || value === 'light' ? value : 'none';
}

/** A stored backdrop; none when its kind or its required values are missing or invalid. */
export function read_backdrop(value: unknown): Backdrop | null {
  if (!is_record(value)) return null;
  switch (value.kind) {
    case 'color': {
      const color = read_backdrop_color(value.color);
      return color === null ? null : { kind: 'color', color };
    }
    case 'gradient': {
      if (!Array.isArray(value.colors)) return null;
      const colors = value.colors
        .map(read_backdrop_color)
        .filter((color): color is string => color !== null)
        .slice(0, MAX_GRADIENT_COLORS);
      if (colors.length < 2) return null;
      const angle = finite(value.angle) ? ((value.angle % 360) + 360) % 360 : DEFAULT_GRADIENT_ANGLE;
      return { kind: 'gradient', colors, angle };
    }
    case 'wallpaper':
      return WALLPAPERS.some((wallpaper) => wallpaper.id === value.id) ? { kind: 'wallpaper', id: value.id as string } : null;
    case 'blurred':
      return { kind: 'blurred', tint: read_tint(value.tint) };
    case 'image': {
      const color = read_backdrop_color(value.color) ?? DEFAULT_IMAGE_BACKDROP_COLOR;
      if (typeof value.imageId !== 'string' || !IMAGE_ID.test(value.imageId)) return { kind: 'color', color };
      return { kind: 'image', imageId: value.imageId, color };
    }
    default:
      return null;
  }
}

function read_aspect(value: unknown): BackgroundAspect {
  return BACKGROUND_ASPECTS.find((choice) => choice.id === value)?.id ?? 'auto';
}

/** A stored background with its values clamped; none without a usable backdrop. */
export function read_background(value: unknown): ScreenshotBackground | null {
  if (!is_record(value)) return null;
  const backdrop = read_backdrop(value.backdrop);
  if (backdrop === null) return null;
  return {
    backdrop,
    padding: clamped_number(value.padding, 0, 0.5, DEFAULT_BACKGROUND.padding),
    inset: clamped_number(value.inset, 0, 0.25, DEFAULT_BACKGROUND.inset),
    autoBalance: value.autoBalance === true,
    shadow: clamped_number(value.shadow, 0, 1, DEFAULT_BACKGROUND.shadow),
    radius: clamped_number(value.radius, 0, 80, DEFAULT_BACKGROUND.radius),
    aspect: read_aspect(value.aspect),
  };
}
