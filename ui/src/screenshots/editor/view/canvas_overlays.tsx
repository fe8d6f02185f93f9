import { useEffect, useRef } from 'react';
import { annotation_bounds, annotation_handles } from '../model/annotation_geometry';
import type { Rect, ScreenshotAnnotation, TextAnnotation } from '../model/document_types';
import { MARKUP_FONT_STACK, MARKUP_LINE_HEIGHT } from '../model/vocabulary';
import { contrast_color } from '../render/contrast_color';
import { type CanvasMapping, rect_to_content, to_content } from './canvas_mapping';

// What the canvas draws over the preview: the selection, the crop, and the field of a text being typed.

const SELECTION_BLUE = '#0a84ff';

export function SelectionMarks({ annotation, mapping, zoom, measure }: { annotation: ScreenshotAnnotation; mapping: CanvasMapping; zoom: number; measure: CanvasRenderingContext2D | null }) {
  const bounds = rect_to_content(mapping, annotation_bounds(annotation, measure));
  const pad = 4 / zoom;
  const handles = annotation_handles(annotation).map((handle) => ({ ...handle, ...to_content(mapping, handle) }));
  return (
    <g data-selection>
      <rect x={bounds.x - pad} y={bounds.y - pad} width={bounds.width + 2 * pad} height={bounds.height + 2 * pad} fill="none" stroke={SELECTION_BLUE} strokeWidth={1.5 / zoom} strokeDasharray={`${5 / zoom} ${4 / zoom}`} />
      {handles.map((handle) => (
        <circle key={handle.id} cx={handle.x} cy={handle.y} r={5 / zoom} fill="#ffffff" stroke={SELECTION_BLUE} strokeWidth={1.5 / zoom} />
      ))}
    </g>
  );
}

export function CropMarks({ rect, content, zoom }: { rect: Rect; content: { width: number; height: number }; zoom: number }) {
  const line = 1 / zoom;
  const corner = 18 / zoom;
  const bar = 22 / zoom;
  const thick = 4 / zoom;
  const { x, y, width, height } = rect;
  return (
    <g data-crop>
      <path fillRule="evenodd" fill="rgba(0,0,0,0.55)" d={`M0 0H${content.width}V${content.height}H0Z M${x} ${y}V${y + height}H${x + width}V${y}Z`} />
      <rect x={x} y={y} width={width} height={height} fill="none" stroke="rgba(0,0,0,0.6)" strokeWidth={3 * line} />
      <rect x={x} y={y} width={width} height={height} fill="none" stroke="#ffffff" strokeWidth={line} />
      {[1, 2].map((third) => (
        <g key={third} stroke="rgba(255,255,255,0.55)" strokeWidth={line}>
          <line x1={x + (width * third) / 3} y1={y} x2={x + (width * third) / 3} y2={y + height} />
          <line x1={x} y1={y + (height * third) / 3} x2={x + width} y2={y + (height * third) / 3} />
        </g>
      ))}
      <g stroke="#ffffff" strokeWidth={thick} fill="none" strokeLinecap="round">
        <path d={`M${x} ${y + corner}V${y}H${x + corner}`} />
        <path d={`M${x + width - corner} ${y}H${x + width}V${y + corner}`} />
        <path d={`M${x + width} ${y + height - corner}V${y + height}H${x + width - corner}`} />
        <path d={`M${x + corner} ${y + height}H${x}V${y + height - corner}`} />
        <path d={`M${x + width / 2 - bar / 2} ${y}H${x + width / 2 + bar / 2}`} />
        <path d={`M${x + width / 2 - bar / 2} ${y + height}H${x + width / 2 + bar / 2}`} />
        <path d={`M${x} ${y + height / 2 - bar / 2}V${y + height / 2 + bar / 2}`} />
        <path d={`M${x + width} ${y + height / 2 - bar / 2}V${y + height / 2 + bar / 2}`} />
      </g>
    </g>
  );
}

export function TextField({ annotation, mapping, zoom, onChange, onDone }: { annotation: TextAnnotation; mapping: CanvasMapping; zoom: number; onChange: (text: string) => void; onDone: () => void }) {
  const field = useRef<HTMLTextAreaElement>(null);
  const k = mapping.scale * zoom;
  const at = to_content(mapping, annotation.at);
  const pad_x = annotation.pill ? 0.45 * annotation.size : 0;
  const pad_y = annotation.pill ? 0.22 * annotation.size : 0;
  const lines = annotation.text.split('\n');
  const longest = Math.max(1, ...lines.map((line) => line.length));
  useEffect(() => {
    const element = field.current;
    if (element === null) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);
  return (
    <textarea
      ref={field}
      data-markup-text
      value={annotation.text}
      maxLength={2000}
      spellCheck={false}
      onChange={(event) => onChange(event.target.value)}
      onBlur={onDone}
      onPointerDown={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Escape' || (event.key === 'Enter' && !event.shiftKey)) {
          event.preventDefault();
          field.current?.blur();
        }
      }}
      className="absolute resize-none overflow-hidden border-0 bg-transparent outline-none"
      style={{
        left: at.x * zoom,
        top: at.y * zoom,
        width: (longest * annotation.size * 0.62 + 2 * pad_x + annotation.size) * k,
        height: (lines.length * MARKUP_LINE_HEIGHT * annotation.size + 2 * pad_y) * k,
        padding: `${pad_y * k}px ${pad_x * k}px`,
        font: `600 ${annotation.size * k}px ${MARKUP_FONT_STACK}`,
        lineHeight: MARKUP_LINE_HEIGHT,
        color: annotation.pill ? contrast_color(annotation.color) : annotation.color,
        background: annotation.pill ? annotation.color : 'transparent',
        borderRadius: annotation.pill ? 0.45 * annotation.size * k : 0,
        caretColor: annotation.pill ? contrast_color(annotation.color) : annotation.color,
      }}
    />
  );
}
