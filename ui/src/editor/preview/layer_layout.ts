import type { Rect } from '../../common/frame_paint';
import type { Crop } from '../../edit_model/state/edit_state_types';
import { fit_rect, screen_rect } from '../../edit_model/look/frame_geometry';
import { at_1080p } from '../../render/frame_geometry';
import { bubble_radius, camera_bubble } from '../../render/camera_layout';
import type { FrameGeometry } from '../../render/render_types';

/** The preview lays its layers out in a virtual frame 1000 px high, in percent of it. */
export const LAYOUT_FRAME_HEIGHT = 1000;

export interface LayerStyles {
  /** The screen's zoom and pan, on a layer the size of the frame. */
  readonly zoom: string;
  /** The frame style's or split rectangle's clip of the zoom layer, or none. */
  readonly stageClip: string;
  readonly screen: { readonly left: string; readonly top: string; readonly width: string; readonly height: string; readonly clipPath: string; readonly opacity: string };
  readonly camera: { readonly left: string; readonly top: string; readonly width: string; readonly height: string; readonly borderRadius: string; readonly opacity: string } | null;
  /** Where the frame style's shadow falls: the screen as shown (zoomed, inside the stage), or none. */
  readonly shadow: { readonly left: string; readonly top: string; readonly width: string; readonly height: string; readonly borderRadius: string } | null;
}

function intersection(a: Rect, b: Rect): Rect {
  const x = Math.max(a.x, b.x);
  const y = Math.max(a.y, b.y);
  return { x, y, width: Math.max(0, Math.min(a.x + a.width, b.x + b.width) - x), height: Math.max(0, Math.min(a.y + a.height, b.y + b.height) - y) };
}

const pct = (value: number, whole: number) => `${((value / whole) * 100).toFixed(4)}%`;

function rect_clip(rect: Rect, width: number, height: number, radius: number): string {
  const right = width - rect.x - rect.width;
  const bottom = height - rect.y - rect.height;
  return `inset(${pct(rect.y, height)} ${pct(right, width)} ${pct(bottom, height)} ${pct(rect.x, width)} round ${pct(radius, width)} / ${pct(radius, height)})`;
}

/**
 * Where the preview's video elements go for one frame, from the compositor's geometry of the
 * virtual frame: the screen placed, cropped and rounded inside a zoom layer, the camera's rectangle.
 */
export function layer_styles(geometry: FrameGeometry, sourceAspect: number, crop: Crop, cornerRadius: number, cameraVisible: boolean): LayerStyles {
  const { width, height, screen, zoom, clip } = geometry;
  const placed = screen_rect(fit_rect(sourceAspect, width, height), width, height, screen.x, screen.y, screen.scale);
  const radius = geometry.frame !== null ? (geometry.fill ? 0 : geometry.frame.radius) : at_1080p(cornerRadius, Math.min(width, height));
  const side = (value: number) => `${(value * 100).toFixed(4)}%`;
  const uncut = crop.top === 0 && crop.right === 0 && crop.bottom === 0 && crop.left === 0 && radius === 0;
  // A clip path takes the video off the compositor's fast path, so an uncut screen has none.
  const screenClip = uncut ? 'none' : `inset(${side(crop.top)} ${side(crop.right)} ${side(crop.bottom)} ${side(crop.left)} round ${pct(radius, placed.width)} / ${pct(radius, placed.height)})`;
  const camera = geometry.camera;
  const layout = geometry.layoutFrame;
  let cameraStyle: LayerStyles['camera'] = null;
  if (camera !== null) {
    const rect = layout?.cameraRect ?? camera_bubble(camera, width, height);
    const cornerRadius = layout?.cameraRadius ?? bubble_radius(camera.shape, rect.width);
    // The share drawn as a cut-out shows on the cut-out canvas instead.
    const opacity = layout !== null ? layout.cameraOpacity * (1 - layout.cutout) : camera.visible && cameraVisible ? 1 : 0;
    cameraStyle = {
      left: pct(rect.x, width),
      top: pct(rect.y, height),
      width: pct(rect.width, width),
      height: pct(rect.height, height),
      borderRadius: `${pct(cornerRadius, rect.width)} / ${pct(cornerRadius, rect.height)}`,
      opacity: opacity.toFixed(3),
    };
  }
  let shadow: LayerStyles['shadow'] = null;
  if (geometry.frame !== null && geometry.frame.shadow !== null && !geometry.fill) {
    const shown = { x: placed.x * zoom.scale + zoom.translateX, y: placed.y * zoom.scale + zoom.translateY, width: placed.width * zoom.scale, height: placed.height * zoom.scale };
    const box = clip === null ? shown : intersection(shown, clip);
    const boxRadius = clip === null ? radius * zoom.scale : geometry.screenRadius;
    shadow = { left: pct(box.x, width), top: pct(box.y, height), width: pct(box.width, width), height: pct(box.height, height), borderRadius: `${pct(boxRadius, box.width)} / ${pct(boxRadius, box.height)}` };
  }
  return {
    shadow,
    zoom: `translate(${pct(zoom.translateX, width)}, ${pct(zoom.translateY, height)}) scale(${zoom.scale.toFixed(5)})`,
    stageClip: clip === null ? 'none' : rect_clip(clip, width, height, geometry.screenRadius),
    screen: {
      left: pct(placed.x, width),
      top: pct(placed.y, height),
      width: pct(placed.width, width),
      height: pct(placed.height, height),
      clipPath: screenClip,
      opacity: geometry.screenOpacity.toFixed(3),
    },
    camera: cameraStyle,
  };
}
