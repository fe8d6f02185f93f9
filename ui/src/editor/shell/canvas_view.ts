/** The canvas view's zoom steps: 50 % to 200 % in 25 % steps; "Fit" is 100 %. */
export const CANVAS_ZOOMS = [0.5, 0.75, 1, 1.25, 1.5, 1.75, 2] as const;
const MAX_PREVIEW_WIDTH = 1024;
const MIN_PREVIEW_WIDTH = 240;
const CONTROLS_HEIGHT = 38;
const UNMEASURED_WIDTH = 720;

export function zoom_in(zoom: number): number {
  return CANVAS_ZOOMS.find((step) => step > zoom + 1e-9) ?? CANVAS_ZOOMS[CANVAS_ZOOMS.length - 1]!;
}

export function zoom_out(zoom: number): number {
  return [...CANVAS_ZOOMS].reverse().find((step) => step < zoom - 1e-9) ?? CANVAS_ZOOMS[0];
}

/**
 * The preview's width in px for a viewport (null before it is measured), the frame's aspect
 * (width over height, null without an output aspect) and the canvas zoom.
 */
export function preview_width(viewport: { readonly width: number; readonly height: number } | null, aspect: number, outputAspect: number | null, zoom: number): number {
  if (viewport === null) return Math.round(UNMEASURED_WIDTH * zoom);
  const padding = viewport.width >= 640 ? 64 : 32;
  const floor = MIN_PREVIEW_WIDTH * (outputAspect === null ? 1 : Math.min(1, outputAspect));
  const fitted = Math.min(MAX_PREVIEW_WIDTH, viewport.width - padding, (viewport.height - padding - CONTROLS_HEIGHT) * aspect);
  return Math.round(Math.max(floor, fitted) * zoom);
}
