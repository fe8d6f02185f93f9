import { Trash2 } from 'lucide-react';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { Segmented } from '../../../common/ui/segmented';
import { Tooltip } from '../../../common/ui/tooltip';
import type { ScreenshotAnnotation } from '../model/document_types';
import { HIGHLIGHT_COLORS, MARKUP_COLORS } from '../model/vocabulary';
import { type EditorStyle, nearest_size, SIZE_LABELS, type SizeScale, size_choices } from './editor_style';
import type { ToolId } from './editor_tools';
import { key_name } from '../../../common/platform_names';
import { useWindowServices } from '../../../desktop/window_context';

/** A change of the style bar: the new style, and the key that merges quick repeats into one undo step. */
export interface StyleChange {
  readonly style: Partial<EditorStyle>;
  /** The selected markup's fields that change with it. */
  readonly markup?: Partial<Record<string, unknown>>;
  readonly key?: string;
}

export interface StyleBarProps {
  readonly tool: ToolId;
  readonly style: EditorStyle;
  readonly unit: number;
  readonly selected: ScreenshotAnnotation | null;
  readonly spotlightDim: number;
  readonly onChange: (change: StyleChange) => void;
  readonly onDim: (dim: number) => void;
  readonly onDelete: () => void;
}

const CUSTOM_FALLBACK = '#ff2d55';
const SIX_DIGITS = /^#[0-9a-f]{6}$/i;

function Label({ children }: { readonly children: string }) {
  return <span className="shrink-0 text-xs font-medium text-fg-muted">{children}</span>;
}

function ColourSwatches({ colours, value, onPick }: { readonly colours: readonly string[]; readonly value: string; readonly onPick: (colour: string) => void }) {
  return (
    <div className="flex items-center gap-2 pl-0.5" role="group" aria-label="Colour">
      {colours.map((colour) => (
        <button
          key={colour}
          type="button"
          aria-label={colour}
          aria-pressed={value === colour}
          onClick={() => onPick(colour)}
          className={cn('size-5 rounded-full border border-black/15', value === colour && 'ring-2 ring-primary ring-offset-2 ring-offset-surface')}
          style={{ background: colour }}
        />
      ))}
      <Tooltip content="Custom color">
        <label className="relative size-5 cursor-pointer overflow-hidden rounded-full border border-black/15 bg-[conic-gradient(#ff2d55,#ffcc00,#34c759,#0a84ff,#5e5ce6,#ff2d55)]">
          <input
            type="color"
            aria-label="Custom color"
            value={SIX_DIGITS.test(value) ? value : CUSTOM_FALLBACK}
            onChange={(event) => onPick(event.target.value.toLowerCase())}
            className="absolute inset-0 cursor-pointer opacity-0"
          />
        </label>
      </Tooltip>
    </div>
  );
}

function SizeChoice({ label, scale, unit, value, onPick }: { readonly label: string; readonly scale: SizeScale; readonly unit: number; readonly value: number; readonly onPick: (size: number) => void }) {
  const choices = size_choices(scale, unit);
  const chosen = nearest_size(scale, unit, value);
  return (
    <div className="flex items-center gap-2">
      <Label>{label}</Label>
      <Segmented
        label={label}
        className="w-40"
        options={SIZE_LABELS.map((size, index) => ({ value: String(index), label: size }))}
        value={String(chosen)}
        onChange={(index) => onPick(choices[Number(index)]!)}
      />
    </div>
  );
}

function Toggle({ label, checked, onChange }: { readonly label: string; readonly checked: boolean; readonly onChange: (checked: boolean) => void }) {
  return (
    <label className="flex cursor-pointer items-center gap-1.5 text-xs font-medium text-fg-muted">
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} className="size-3.5 accent-primary" />
      {label}
    </label>
  );
}

function RangeControl({ label, min, max, step, value, shown, onChange }: { readonly label: string; readonly min: number; readonly max: number; readonly step: number; readonly value: number; readonly shown: string; readonly onChange: (value: number) => void }) {
  return (
    <label className="flex items-center gap-2 text-xs font-medium text-fg-muted">
      {label}
      <input type="range" min={min} max={max} step={step} value={value} onChange={(event) => onChange(Number(event.target.value))} className="w-36 accent-primary" aria-label={label} />
      <span className="w-12 font-mono text-fg-subtle tabular-nums">{shown}</span>
    </label>
  );
}

/** The options of the tool, or of the selected markup's kind. */
export function StyleBar(props: StyleBarProps) {
  const { platform } = useWindowServices();
  const { tool, style, selected } = props;
  const id = selected?.id ?? '';
  const keyed = (name: string) => (selected ? `${name}:${id}` : undefined);
  const colour_value = selected && 'color' in selected ? selected.color : tool === 'highlight' ? style.highlightColor : style.color;
  const pick_colour = (colour: string) =>
    props.onChange({
      style: tool === 'highlight' ? { highlightColor: colour } : { color: colour },
      markup: { color: colour },
      ...(keyed('color') ? { key: keyed('color')! } : {}),
    });
  if (tool === 'select' && selected === null) {
    return <p className="text-xs text-fg-subtle">Click a markup to select it. Drag to move, use the handles to resize, Delete removes it.</p>;
  }
  const stroke_value = selected && 'stroke' in selected ? selected.stroke : style.stroke;
  const parts = [];
  if (tool !== 'select' && tool !== 'pixelate' && tool !== 'blur' && tool !== 'spotlight') {
    parts.push(<ColourSwatches key="colour" colours={tool === 'highlight' ? HIGHLIGHT_COLORS : MARKUP_COLORS} value={colour_value} onPick={pick_colour} />);
  }
  if (['arrow', 'line', 'strike', 'rect', 'ellipse', 'pen'].includes(tool)) {
    parts.push(<SizeChoice key="stroke" label="Stroke" scale="stroke" unit={props.unit} value={stroke_value} onPick={(stroke) => props.onChange({ style: { stroke }, markup: { stroke } })} />);
  }
  if (tool === 'rect' || tool === 'ellipse') {
    const fill = selected && 'fill' in selected ? selected.fill : style.fill;
    parts.push(<Toggle key="fill" label="Filled" checked={fill} onChange={(checked) => props.onChange({ style: { fill: checked }, markup: { fill: checked } })} />);
  }
  if (tool === 'highlight') {
    const value = selected && 'stroke' in selected ? selected.stroke : style.highlightStroke;
    parts.push(<SizeChoice key="size" label="Size" scale="highlight" unit={props.unit} value={value} onPick={(stroke) => props.onChange({ style: { highlightStroke: stroke }, markup: { stroke } })} />);
    parts.push(<span key="hint" className="text-xs text-fg-subtle">Hold Shift for a straight line</span>);
  }
  if (tool === 'text') {
    const size = selected?.kind === 'text' ? selected.size : style.textSize;
    const pill = selected?.kind === 'text' ? selected.pill : style.pill;
    parts.push(<SizeChoice key="size" label="Size" scale="text" unit={props.unit} value={size} onPick={(value) => props.onChange({ style: { textSize: value }, markup: { size: value } })} />);
    parts.push(<Toggle key="pill" label="Background" checked={pill} onChange={(checked) => props.onChange({ style: { pill: checked }, markup: { pill: checked } })} />);
  }
  if (tool === 'step') {
    const size = selected?.kind === 'step' ? selected.size : style.stepSize;
    parts.push(<SizeChoice key="size" label="Size" scale="step" unit={props.unit} value={size} onPick={(value) => props.onChange({ style: { stepSize: value }, markup: { size: value } })} />);
    parts.push(<span key="hint" className="text-xs text-fg-subtle">Each click adds the next number</span>);
  }
  if (tool === 'pixelate' || tool === 'blur') {
    const strength = selected?.kind === 'redact' ? selected.strength : tool === 'blur' ? style.blurStrength : style.pixelateStrength;
    parts.push(
      <RangeControl
        key="strength"
        label={tool === 'blur' ? 'Blur strength' : 'Pixel size'}
        min={4}
        max={96}
        step={1}
        value={Math.min(96, Math.max(4, strength))}
        shown={`${Math.round(strength)} px`}
        onChange={(value) =>
          props.onChange({
            style: tool === 'blur' ? { blurStrength: value } : { pixelateStrength: value },
            markup: { strength: value },
            ...(keyed('strength') ? { key: keyed('strength')! } : {}),
          })
        }
      />,
    );
  }
  if (tool === 'spotlight') {
    const shape = selected?.kind === 'spotlight' ? selected.shape : style.spotlightShape;
    parts.push(
      <Segmented
        key="shape"
        label="Shape"
        className="w-44"
        options={[{ value: 'rect', label: 'Rectangle' }, { value: 'ellipse', label: 'Ellipse' }]}
        value={shape}
        onChange={(value) => props.onChange({ style: { spotlightShape: value as 'rect' | 'ellipse' }, markup: { shape: value } })}
      />,
    );
    parts.push(<RangeControl key="dim" label="Dim" min={0.1} max={0.9} step={0.01} value={props.spotlightDim} shown={`${Math.round(props.spotlightDim * 100)}%`} onChange={props.onDim} />);
  }
  return (
    <div className="flex min-w-0 flex-1 items-center gap-5">
      {parts}
      {selected && (
        <Tooltip content={`Delete (${key_name('Backspace', platform.os)})`}>
          <Button variant="ghost" size="xs" onClick={props.onDelete} className="ml-auto">
            <Trash2 />
            Delete
          </Button>
        </Tooltip>
      )}
    </div>
  );
}
