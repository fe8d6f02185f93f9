// How the frame is laid out and framed: camera layouts, the camera bubble, the output shape, the
// frame style, and the master audio.
import { BUILTIN_FRAME_STYLES } from '../../edit_model/look/frame_style';
import type { CameraShape, FrameBackground, FrameStyle, LayoutView, OutputAspect } from '../../edit_model/state/edit_state_types';
import { CAMERA_SHAPES, OUTPUT_ASPECTS } from '../../edit_model/state/edit_state_types';
import { normalize_frame_style } from '../../edit_model/state/edit_settings_normalize';
import { is_colour, is_record } from '../../edit_model/state/edit_values';
import { insert_layout_segment } from '../../edit_model/tracks/layout_segments';
import { range_text, read_choice, read_colour, read_flag, read_fraction, read_item_id, read_number, read_range, read_text, type OperationInput } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditContext, type EditOperation } from './edit_operation';
import { remove_by_id } from './cut_operations';

const VIEWS = ['both', 'screen', 'camera', 'split', 'cutout'] as const;

const set_layout: EditOperation = (edit, input, context) => {
  if (!context.hasCameraLayer) throw new McpEditError('Camera layouts need a recording with separate screen and camera layers');
  const view = read_choice(input, 'view', VIEWS);
  if (view === undefined) throw new McpEditError('view is required (both, screen, camera, split, cutout)');
  const state = edit.editState;
  const segments = state.layoutSegments ?? [];
  const wanted = read_item_id(input);
  const range = read_range(input, context.durationMs, segments.find((segment) => segment.id === wanted));
  const id = wanted ?? context.makeId('layout');
  const stored: LayoutView = view === 'both' ? 'screen' : view;
  let next = insert_layout_segment(segments, { id, ...range, view: stored }, context.durationMs, () => context.makeId('layout'));
  // "both" is the default layout: the range is cleared rather than given a segment of its own.
  if (view === 'both') next = next.filter((segment) => segment.id !== id);
  const { layoutSegments: _old, ...rest } = state;
  const editState = next.length > 0 ? { ...rest, layoutSegments: next } : rest;
  return { project: with_state(edit, editState), summary: `Layout ${view} ${range_text(range)}`, ...(view === 'both' ? {} : { id }) };
};

const remove_layout: EditOperation = (edit, input) => {
  const id = read_item_id(input);
  if (id === undefined) throw new McpEditError('id is required');
  const state = edit.editState;
  const layoutSegments = remove_by_id(state.layoutSegments ?? [], id, 'layout segment');
  return { project: with_state(edit, { ...state, layoutSegments }), summary: `Removed layout ${id}` };
};

const set_camera: EditOperation = (edit, input) => {
  const camera = edit.editState.camera;
  if (camera === undefined) throw new McpEditError('This video has no separate camera layer');
  const changed = {
    ...camera,
    x: read_fraction(input, 'x') ?? camera.x,
    y: read_fraction(input, 'y') ?? camera.y,
    size: read_number(input, 'size', { min: 0.08, max: 0.8 }) ?? camera.size,
    shape: read_choice<CameraShape>(input, 'shape', CAMERA_SHAPES) ?? camera.shape,
    strokeWidth: read_number(input, 'strokeWidth', { min: 0, max: 12 }) ?? camera.strokeWidth,
    strokeColor: read_colour(input, 'strokeColor') ?? camera.strokeColor,
    mirror: read_flag(input, 'mirror') ?? camera.mirror,
    visible: read_flag(input, 'visible') ?? camera.visible,
  };
  return { project: with_state(edit, { ...edit.editState, camera: changed }), summary: 'Updated the camera bubble' };
};

const set_output_aspect: EditOperation = (edit, input) => {
  const aspect = input.aspect;
  const { outputAspect: _old, ...rest } = edit.editState;
  if (aspect === 'source') return { project: with_state(edit, rest), summary: 'Output frame matches the recording' };
  if (typeof aspect !== 'string' || !(OUTPUT_ASPECTS as readonly string[]).includes(aspect)) {
    throw new McpEditError('aspect must be one of: 16:9, 1:1, 9:16, source');
  }
  return { project: with_state(edit, { ...rest, outputAspect: aspect as OutputAspect }), summary: `Output aspect ${aspect}` };
};

const FRAME_PRESETS = ['none', 'clean', 'bold', 'minimal', 'dark'] as const;

function preset_style(id: string): FrameStyle | undefined {
  return BUILTIN_FRAME_STYLES.find((entry) => entry.id === `builtin-${id}`)?.style;
}

function read_background(input: OperationInput, context: EditContext): FrameBackground | undefined {
  const value = input.background;
  if (value === undefined || value === null) return undefined;
  if (!is_record(value)) throw new McpEditError('background must be an object');
  switch (value.kind) {
    case 'color':
      return { kind: 'color', color: read_colour(value, 'color') ?? '#0b0b0f' };
    case 'gradient': {
      const colors = value.colors;
      const valid = Array.isArray(colors) && colors.length >= 2 && colors.length <= 4 && colors.every(is_colour);
      if (!valid) throw new McpEditError('background.colors must list 2–4 hex colors');
      const angle = read_number(value, 'angle', { min: -360, max: 360 }) ?? 135;
      return { kind: 'gradient', colors: (colors as string[]).map((colour) => colour.trim().toLowerCase()), angle };
    }
    case 'image': {
      const assetId = read_text(value, 'assetId', 80);
      if (assetId === undefined || !context.assetIds.has(assetId)) throw new McpEditError(`No graphic asset "${assetId ?? ''}" on this video`);
      return { kind: 'image', assetId, color: read_colour(value, 'color') ?? '#0b0b0f' };
    }
    default:
      throw new McpEditError('background.kind must be color, gradient, or image');
  }
}

const set_frame_style: EditOperation = (edit, input, context) => {
  const preset = read_choice(input, 'preset', FRAME_PRESETS);
  const state = edit.editState;
  if (preset === 'none') {
    const { frameStyle: _old, ...rest } = state;
    return { project: with_state(edit, rest), summary: 'Removed the frame style' };
  }
  const base = (preset !== undefined ? preset_style(preset) : undefined) ?? state.frameStyle ?? (preset_style('clean') as FrameStyle);
  const background = read_background(input, context);
  const style = normalize_frame_style({
    ...base,
    ...(background !== undefined ? { background } : {}),
    padding: read_number(input, 'padding', { min: 0, max: 0.25 }) ?? base.padding,
    radius: read_number(input, 'radius', { min: 0, max: 80 }) ?? base.radius,
    shadow: read_number(input, 'shadow', { min: 0, max: 1 }) ?? base.shadow,
  });
  if (style === undefined) throw new McpEditError('That frame style is not valid');
  return { project: with_state(edit, { ...state, frameStyle: style }), summary: `Frame style ${preset ?? 'updated'}` };
};

const set_audio: EditOperation = (edit, input) => {
  const audio = edit.editState.audio;
  const changed = {
    muted: read_flag(input, 'muted') ?? audio.muted,
    gain: read_number(input, 'gain', { min: 0, max: 1 }) ?? audio.gain,
    fadeInMs: read_number(input, 'fadeInMs', { min: 0, max: 10000 }) ?? audio.fadeInMs,
    fadeOutMs: read_number(input, 'fadeOutMs', { min: 0, max: 10000 }) ?? audio.fadeOutMs,
  };
  return { project: with_state(edit, { ...edit.editState, audio: changed }), summary: 'Updated master audio' };
};

export const FRAME_OPERATIONS = { set_layout, remove_layout, set_camera, set_output_aspect, set_frame_style, set_audio } as const;
