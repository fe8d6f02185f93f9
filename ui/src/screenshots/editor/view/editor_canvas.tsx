import { type PointerEvent as ReactPointerEvent, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { AnnotationIds } from '../model/annotation_ids';
import {
  annotation_handles,
  drag_handle,
  type HandleId,
  hit_test_annotation,
  is_meaningful_annotation,
  move_annotation,
  simplify_stroke,
  snap_angle,
  topmost_annotation_at,
} from '../model/annotation_geometry';
import { add_annotation, remove_annotation, update_annotation } from '../model/document_operations';
import type { Point, Rect, ScreenshotAnnotation, ScreenshotDocument, TextAnnotation } from '../model/document_types';
import { is_line } from '../model/document_types';
import type { BackgroundLayout } from '../render/background_layout';
import type { Picture } from '../render/drawing_surface';
import type { EdgeAnalysis } from '../render/edge_analysis';
import { compose_screenshot, render_annotated_image } from '../render/render_screenshot';
import { canvas_mapping, to_picture } from './canvas_mapping';
import { CropMarks, SelectionMarks, TextField } from './canvas_overlays';
import type { HistoryAction } from './editor_history_state';
import type { EditorStyle } from './editor_style';
import type { ToolId } from './editor_tools';
import { create_markup, crop_moved, crop_resized, crop_spanned, draw_to } from './gestures';
import { render_scale } from './view_geometry';

export interface CropState {
  readonly rect: Rect;
  readonly ratio: number | null;
}

export interface EditorCanvasProps {
  readonly picture: Picture;
  readonly document: ScreenshotDocument;
  readonly layout: BackgroundLayout;
  readonly analysis: EdgeAnalysis | null;
  readonly backgroundPictures: ReadonlyMap<string, Picture>;
  readonly zoom: number;
  readonly tool: ToolId;
  readonly style: EditorStyle;
  readonly ids: AnnotationIds;
  readonly selected: string | null;
  readonly typing: string | null;
  readonly crop: CropState | null;
  readonly dispatch: (action: HistoryAction) => void;
  readonly onSelect: (id: string | null) => void;
  readonly onTyping: (id: string | null) => void;
  /** A crop from a drag (which also frees a locked output size). */
  readonly onCrop: (rect: Rect) => void;
}

type Gesture =
  | { readonly kind: 'draw'; readonly before: ScreenshotDocument; readonly id: string; readonly start: Point }
  | { readonly kind: 'move'; readonly before: ScreenshotDocument; readonly original: ScreenshotAnnotation; readonly start: Point; readonly screen: Point; started: boolean; readonly added: boolean }
  | { readonly kind: 'resize'; readonly before: ScreenshotDocument; readonly original: ScreenshotAnnotation; readonly handle: HandleId }
  | { readonly kind: 'crop-move'; readonly original: Rect; readonly start: Point }
  | { readonly kind: 'crop-resize'; readonly original: Rect; readonly handle: HandleId }
  | { readonly kind: 'crop-draw'; readonly start: Point };

const MOVE_THRESHOLD = 2;
const HANDLE_REACH = 9;
const HIT_TOLERANCE = 5;

const HANDLE_CURSORS: Readonly<Record<HandleId, string>> = {
  from: 'crosshair', to: 'crosshair', nw: 'nwse-resize', se: 'nwse-resize', ne: 'nesw-resize', sw: 'nesw-resize',
  n: 'ns-resize', s: 'ns-resize', e: 'ew-resize', w: 'ew-resize',
};

function rect_handles(rect: Rect): { id: HandleId; x: number; y: number }[] {
  const { x, y, width, height } = rect;
  return [
    { id: 'nw', x, y }, { id: 'n', x: x + width / 2, y }, { id: 'ne', x: x + width, y }, { id: 'e', x: x + width, y: y + height / 2 },
    { id: 'se', x: x + width, y: y + height }, { id: 's', x: x + width / 2, y: y + height }, { id: 'sw', x, y: y + height }, { id: 'w', x, y: y + height / 2 },
  ];
}

function nearest_handle<H extends { id: HandleId; x: number; y: number }>(handles: readonly H[], point: Point, reach: number): H | null {
  return handles.find((handle) => Math.hypot(handle.x - point.x, handle.y - point.y) <= reach) ?? null;
}

function inside(point: Point, rect: Rect): boolean {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

/** The markup canvas: draws the preview, and turns presses, drags and typing into document changes. */
export function EditorCanvas(props: EditorCanvasProps) {
  const { picture, document: doc, layout, zoom, crop } = props;
  const canvas = useRef<HTMLCanvasElement>(null);
  const surface = useRef<HTMLDivElement>(null);
  const gesture = useRef<Gesture | null>(null);
  const typing_before = useRef<{ before: ScreenshotDocument; existed: boolean } | null>(null);
  const [cursor, setCursor] = useState('default');
  const mapping = useMemo(() => canvas_mapping(doc, layout, crop !== null), [doc, layout, crop !== null]);
  const unit = zoom * mapping.scale;
  const measure = useMemo(() => document.createElement('canvas').getContext('2d'), []);

  // The preview, drawn on the next animation frame after a change.
  useLayoutEffect(() => {
    const element = canvas.current;
    if (element === null) return;
    const frame = requestAnimationFrame(() => {
      try {
        const scale = render_scale(zoom, window.devicePixelRatio || 1, mapping.content);
        const hidden = new Set(props.typing === null ? [] : [props.typing]);
        const drawn = crop !== null
          ? render_annotated_image(picture, doc, scale, hidden)
          : compose_screenshot(picture, doc, { scale, analysis: props.analysis, backgroundPictures: props.backgroundPictures, hidden }).canvas;
        element.width = drawn.width;
        element.height = drawn.height;
        element.getContext('2d')?.drawImage(drawn, 0, 0);
      } catch (error) {
        // The last good frame stays on screen.
        console.error('The screenshot preview could not be drawn', error);
      }
    });
    return () => cancelAnimationFrame(frame);
  }, [picture, doc, zoom, crop !== null, props.typing, props.analysis, props.backgroundPictures, mapping]);

  const content_point = (event: { clientX: number; clientY: number }): Point => {
    const box = surface.current!.getBoundingClientRect();
    return { x: (event.clientX - box.left) / zoom, y: (event.clientY - box.top) / zoom };
  };

  const selected = props.selected === null ? null : (doc.annotations.find((annotation) => annotation.id === props.selected) ?? null);

  const start_typing = (annotation: TextAnnotation, before: ScreenshotDocument, existed: boolean, event?: { preventDefault(): void }) => {
    // The press would otherwise move the focus to the page when it ends, and leaving the field ends typing.
    event?.preventDefault();
    typing_before.current = { before, existed };
    props.onSelect(annotation.id);
    props.onTyping(annotation.id);
  };

  const on_pointer_down = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || props.typing !== null) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    const at_content = content_point(event);
    const point = to_picture(mapping, at_content);
    if (crop !== null) {
      const handle = nearest_handle(rect_handles(crop.rect), point, HANDLE_REACH / zoom);
      if (handle) gesture.current = { kind: 'crop-resize', original: crop.rect, handle: handle.id };
      else if (inside(point, crop.rect)) gesture.current = { kind: 'crop-move', original: crop.rect, start: point };
      else gesture.current = { kind: 'crop-draw', start: point };
      return;
    }
    if (selected) {
      const handle = nearest_handle(annotation_handles(selected), point, HANDLE_REACH / unit);
      if (handle) {
        gesture.current = { kind: 'resize', before: doc, original: selected, handle: handle.id };
        return;
      }
    }
    const tool = props.tool;
    const own_kind = tool === 'text' || tool === 'step';
    const candidates = own_kind ? doc.annotations.filter((annotation) => annotation.kind === tool) : doc.annotations;
    let found = topmost_annotation_at(candidates, point, HIT_TOLERANCE / unit, tool === 'select', measure);
    if (found === null && !own_kind && selected && hit_test_annotation(selected, point, HIT_TOLERANCE / unit, true, measure)) found = selected;
    if (found) {
      if (tool === 'text' && found.kind === 'text') {
        start_typing(found, doc, true, event);
        return;
      }
      props.onSelect(found.id);
      gesture.current = { kind: 'move', before: doc, original: found, start: point, screen: { x: event.clientX, y: event.clientY }, started: false, added: false };
      return;
    }
    if (tool === 'select') {
      props.onSelect(null);
      return;
    }
    const markup = create_markup(tool, props.style, point, props.ids.next());
    if (markup === null) return;
    const with_markup = add_annotation(doc, markup);
    if (with_markup === doc) return;
    props.dispatch({ type: 'preview', document: with_markup });
    if (markup.kind === 'text') {
      start_typing(markup, doc, false, event);
      return;
    }
    if (markup.kind === 'step') {
      props.onSelect(markup.id);
      gesture.current = { kind: 'move', before: doc, original: markup, start: point, screen: { x: event.clientX, y: event.clientY }, started: true, added: true };
      return;
    }
    props.onSelect(null);
    gesture.current = { kind: 'draw', before: doc, id: markup.id, start: point };
  };

  const hover_cursor = (point: Point): string => {
    if (crop !== null) {
      const handle = nearest_handle(rect_handles(crop.rect), point, HANDLE_REACH / zoom);
      if (handle) return HANDLE_CURSORS[handle.id];
      return inside(point, crop.rect) ? 'move' : 'crosshair';
    }
    if (selected) {
      const handle = nearest_handle(annotation_handles(selected), point, HANDLE_REACH / unit);
      if (handle) return HANDLE_CURSORS[handle.id];
    }
    if (props.tool !== 'text' && topmost_annotation_at(doc.annotations, point, HIT_TOLERANCE / unit, props.tool === 'select', measure)) return 'move';
    if (props.tool === 'select') return 'default';
    return props.tool === 'text' ? 'text' : 'crosshair';
  };

  const on_pointer_move = (event: ReactPointerEvent<HTMLDivElement>) => {
    const point = to_picture(mapping, content_point(event));
    const current = gesture.current;
    if (current === null) {
      setCursor(hover_cursor(point));
      return;
    }
    switch (current.kind) {
      case 'crop-move':
        props.onCrop(crop_moved(current.original, point.x - current.start.x, point.y - current.start.y, { width: doc.width, height: doc.height }));
        return;
      case 'crop-resize':
        props.onCrop(crop_resized(current.original, current.handle, point, crop?.ratio ?? null, { width: doc.width, height: doc.height }));
        return;
      case 'crop-draw': {
        const spanned = crop_spanned(current.start, point, event.shiftKey, crop?.ratio ?? null, { width: doc.width, height: doc.height });
        if (spanned) props.onCrop(spanned);
        return;
      }
      case 'draw':
        props.dispatch({
          type: 'preview',
          document: update_annotation(doc, current.id, (annotation) => draw_to(annotation, current.start, point, event.shiftKey)),
        });
        return;
      case 'move': {
        if (!current.started && Math.hypot(event.clientX - current.screen.x, event.clientY - current.screen.y) < MOVE_THRESHOLD) return;
        current.started = true;
        const moved = move_annotation(current.original, point.x - current.start.x, point.y - current.start.y);
        props.dispatch({ type: 'preview', document: update_annotation(doc, current.original.id, () => moved) });
        return;
      }
      case 'resize': {
        const original = current.original;
        let target = point;
        if (is_line(original) && event.shiftKey && (current.handle === 'from' || current.handle === 'to')) {
          target = snap_angle(current.handle === 'from' ? original.to : original.from, point);
        }
        props.dispatch({ type: 'preview', document: update_annotation(doc, original.id, () => drag_handle(original, current.handle, target, event.shiftKey)) });
        return;
      }
    }
  };

  const on_pointer_up = () => {
    const current = gesture.current;
    gesture.current = null;
    if (current === null) return;
    const gesture_unit = Math.max(0.1, unit);
    switch (current.kind) {
      case 'draw': {
        let drawn = doc.annotations.find((annotation) => annotation.id === current.id);
        if (drawn === undefined) return;
        if (drawn.kind === 'pen' || drawn.kind === 'highlight') {
          const points = simplify_stroke(drawn.points, 0.75 / gesture_unit);
          drawn = { ...drawn, points };
        }
        if (!is_meaningful_annotation(drawn, 3 / gesture_unit)) {
          props.dispatch({ type: 'revert', before: current.before });
          return;
        }
        const finished = drawn;
        props.dispatch({ type: 'preview', document: update_annotation(doc, current.id, () => finished) });
        props.dispatch({ type: 'commit', before: current.before });
        props.onSelect(current.id);
        return;
      }
      case 'move':
        if (current.started || current.added) props.dispatch({ type: 'commit', before: current.before });
        return;
      case 'resize':
        props.dispatch({ type: 'commit', before: current.before });
        return;
      default:
        return;
    }
  };

  const on_double_click = (event: React.MouseEvent<HTMLDivElement>) => {
    if (crop !== null || props.typing !== null) return;
    const point = to_picture(mapping, content_point(event));
    const texts = doc.annotations.filter((annotation) => annotation.kind === 'text');
    const found = topmost_annotation_at(texts, point, HIT_TOLERANCE / unit, true, measure);
    if (found && found.kind === 'text') start_typing(found, doc, true);
  };

  const typed = props.typing === null ? null : doc.annotations.find((annotation) => annotation.id === props.typing);

  const finish_typing = () => {
    const record = typing_before.current;
    typing_before.current = null;
    const id = props.typing;
    props.onTyping(null);
    if (record === null || id === null) return;
    const text = doc.annotations.find((annotation) => annotation.id === id);
    if (text === undefined || text.kind !== 'text' || text.text.trim() === '') {
      if (record.existed) {
        props.dispatch({ type: 'preview', document: remove_annotation(doc, id) });
        props.dispatch({ type: 'commit', before: record.before });
      } else {
        props.dispatch({ type: 'revert', before: record.before });
      }
      props.onSelect(null);
      return;
    }
    props.dispatch({ type: 'commit', before: record.before });
  };

  const pixelated = zoom * mapping.scale >= 2;
  const width = mapping.content.width * zoom;
  const height = mapping.content.height * zoom;

  return (
    <div
      ref={surface}
      data-editor-canvas
      className="relative shrink-0 shadow-[0_8px_30px_rgba(0,0,0,0.35)]"
      style={{ width, height, cursor }}
      onPointerDown={on_pointer_down}
      onPointerMove={on_pointer_move}
      onPointerUp={on_pointer_up}
      onPointerCancel={on_pointer_up}
      onDoubleClick={on_double_click}
    >
      <canvas ref={canvas} className="absolute inset-0 size-full" style={{ imageRendering: pixelated ? 'pixelated' : 'auto' }} />
      <svg className="pointer-events-none absolute inset-0 size-full overflow-visible" viewBox={`0 0 ${mapping.content.width} ${mapping.content.height}`}>
        {crop === null && selected && props.typing === null && <SelectionMarks annotation={selected} mapping={mapping} zoom={zoom} measure={measure} />}
        {crop !== null && <CropMarks rect={crop.rect} content={mapping.content} zoom={zoom} />}
      </svg>
      {typed && typed.kind === 'text' && (
        <TextField annotation={typed} mapping={mapping} zoom={zoom} onChange={(text) => props.dispatch({ type: 'preview', document: update_annotation(doc, typed.id, (annotation) => ({ ...annotation, text } as ScreenshotAnnotation)) })} onDone={finish_typing} />
      )}
    </div>
  );
}
