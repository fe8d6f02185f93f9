import type { Rect } from '../../common/frame_paint';
import type { Crop, OutputAspect } from '../state/edit_state_types';
import { pan_path, pan_position } from './pan_path';
import type { ReframeTrack } from './reframe_track';
import { static_zoom_transform, type ViewTransform } from './static_zoom';
import type { ZoomEffect } from './zoom_effects';
import { zoom_scale } from './zoom_scale';

/** Where a frame's screen lies, in output pixels. */
export interface ScreenLayout {
  /** The whole source frame as drawn. */
  readonly screen: Rect;
  /** The cropped part of it. */
  readonly cropped: Rect;
  /** The area the picture must fill. */
  readonly stage: Rect;
}

/** How much the cropped source must be magnified to cover the stage. */
export function fill_magnification(layout: ScreenLayout): number {
  return Math.max(layout.stage.width / layout.cropped.width, layout.stage.height / layout.cropped.height);
}

/** Whether a frame pans and zooms a crop of the source to fill another output shape. */
export function is_reframing(output_aspect: OutputAspect | undefined, output_fit: 'fill' | 'fit' | undefined, layout: ScreenLayout): boolean {
  return output_aspect !== undefined && output_fit !== 'fit' && fill_magnification(layout) > 1.001;
}

/**
 * The view of a frame at source time t. Static: the first zoom holding t, on and off at its ends.
 * Reframing: the crop window follows the pan path, magnified to fill times the zoom's ramped scale,
 * and never uncovers the stage.
 */
export function view_transform(
  edit: { readonly outputAspect?: OutputAspect; readonly outputFit?: 'fill' | 'fit'; readonly crop: Crop },
  zooms: readonly ZoomEffect[],
  track: ReframeTrack,
  layout: ScreenLayout,
  t: number,
): ViewTransform {
  const { screen, cropped, stage } = layout;
  if (!is_reframing(edit.outputAspect, edit.outputFit, layout)) {
    return static_zoom_transform(zooms.find((zoom) => zoom.startMs <= t && t < zoom.endMs), screen, stage);
  }
  const fill = fill_magnification(layout);
  const w = Math.min(1, stage.width / (fill * screen.width));
  const h = Math.min(1, stage.height / (fill * screen.height));
  const path = pan_path(track, {
    width: w,
    height: h,
    minX: edit.crop.left + w / 2,
    maxX: 1 - edit.crop.right - w / 2,
    minY: edit.crop.top + h / 2,
    maxY: 1 - edit.crop.bottom - h / 2,
  });
  const centre = pan_position(path, t);
  const scale = fill * zoom_scale(track, t);
  const axis = (stageStart: number, stageSize: number, start: number, size: number, point: number, cropStart: number, cropSize: number) => {
    const wanted = stageStart + stageSize / 2 - scale * (start + point * size);
    const low = stageStart + stageSize - scale * (cropStart + cropSize);
    const high = stageStart - scale * cropStart;
    return wanted < low ? low : wanted > high ? high : wanted;
  };
  return {
    scale,
    translateX: axis(stage.x, stage.width, screen.x, screen.width, centre.x, cropped.x, cropped.width),
    translateY: axis(stage.y, stage.height, screen.y, screen.height, centre.y, cropped.y, cropped.height),
  };
}
