import { ArrowRight, BringToFront, Circle, ImageUp, MessageSquare, SendToBack, Square } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { DraftInput } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import { Slider } from '../../common/ui/slider';
import { Swatches } from '../../common/ui/swatches';
import { toast } from '../../common/ui/toast';
import { useRef } from 'react';
import { graphic_problem, UPLOADS_NOT_CONFIGURED } from '../actions/graphic_upload';
import { new_item_id, new_object, playhead_bounds, with_placed_item } from '../actions/new_items';
import type { ObjectKind, OverlayObject } from '../../edit_model/state/edit_state_types';
import { swap_depth } from '../actions/object_depth';
import { DeleteButton } from './panel_buttons';
import { GraphicFileInput } from './graphic_file_input';
import { MediaInspector } from './media_inspector';
import { StickerSection } from './sticker_section';
import { is_media_object } from '../../edit_model/overlays/media_objects';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item, show_new_item } from './panel_props';
import { TimeFields } from './time_fields';

const SHAPES = [
  { kind: 'rectangle', label: 'Box', icon: Square },
  { kind: 'ellipse', label: 'Circle', icon: Circle },
  { kind: 'arrow', label: 'Arrow', icon: ArrowRight },
  { kind: 'callout', label: 'Callout', icon: MessageSquare },
] as const;
const COLOURS = ['#2563eb', '#ef4444', '#16a34a', '#f59e0b', '#111827', '#ffffff'] as const;
const percent = (value: number) => `${Math.round(value * 100)}%`;
const WITH_TEXT: ReadonlySet<ObjectKind> = new Set(['rectangle', 'ellipse', 'callout']);

export interface ObjectsPanelProps extends PanelProps {
  /** The shape of the output frame, for media position presets. */
  readonly frameAspect: number;
  /** Opens the media picker to replace a media object's item; absent while the library's media is unavailable. */
  readonly onReplaceMedia?: ((objectId: string) => void) | undefined;
  /** Puts a chosen graphic on the media shelf and in the edit; absent where uploads are not served. */
  readonly onUploadGraphic?: ((file: File) => void) | undefined;
}

/** Timed shapes, callouts and graphics: add one at the playhead and change the selected one. */
export function ObjectsPanel({ document, durationMs, selection, update, select, seek, playheadMs, frameAspect, onReplaceMedia, onUploadGraphic }: ObjectsPanelProps) {
  const { objects } = document.editState;
  const object = selected_item(objects, selection, 'object');
  const chooser = useRef<HTMLInputElement>(null);
  const replace = (next: OverlayObject) => update((state) => ({ ...state, objects: state.objects.map((entry) => (entry.id === next.id ? next : entry)) }));
  const set = (patch: Partial<OverlayObject>) => object !== null && update((state) => ({ ...state, objects: replace_item(state.objects, object.id, patch) }));
  const add = (kind: ObjectKind) => {
    const at = playheadMs();
    const item = new_object(new_item_id('object'), kind, at, playhead_bounds(document.editState, durationMs), null, objects);
    update((state) => with_placed_item(state, 'object', item));
    select({ kind: 'object', id: item.id });
    show_new_item(item, at, seek);
  };
  return (
    <PanelFrame title="Objects" description="Add a timed shape, callout, or raster graphic, then drag it directly in the preview.">
      <div className="grid grid-cols-2 gap-2">
        {SHAPES.map(({ kind, label, icon: Icon }) => (
          <Button key={kind} size="sm" onClick={() => add(kind)}>
            <Icon />
            {label}
          </Button>
        ))}
        <Button size="sm" className="col-span-2" onClick={() => chooser.current?.click()}>
          <ImageUp />
          Import graphic
        </Button>
        <GraphicFileInput
          chooser={chooser}
          aria-label="Graphic file"
          onFile={(file) => {
            const problem = graphic_problem(file);
            if (problem !== null) return void toast.error(problem);
            // Without the media shelf's upload a sound graphic still cannot be stored.
            if (onUploadGraphic === undefined) return void toast.error(UPLOADS_NOT_CONFIGURED);
            onUploadGraphic(file);
          }}
          data-graphic-chooser
        />
      </div>
      {object === null ? (
        <p className="text-sm text-fg-subtle">Choose an object above or select one on the Objects timeline track.</p>
      ) : is_media_object(object) ? (
        <MediaInspector
          object={object}
          durationMs={durationMs}
          frameAspect={frameAspect}
          onChange={replace}
          onDelete={() => update((state) => ({ ...state, objects: state.objects.filter((entry) => entry.id !== object.id) }))}
          select={select}
          onReplace={onReplaceMedia === undefined ? undefined : () => onReplaceMedia(object.id)}
        />
      ) : (
        <>
          {object.kind === 'sticker' && object.sticker !== undefined && (
            <StickerSection object={object} sticker={object.sticker} onChange={replace} />
          )}
          <PanelSection title={SHAPES.find((shape) => shape.kind === object.kind)?.label ?? (object.kind === 'sticker' ? 'Sticker' : 'Graphic')}>
            <div className="flex gap-2">
              <Button size="sm" aria-label="Send object backward" onClick={() => update((state) => ({ ...state, objects: swap_depth(state.objects, object.id, -1) }))}>
                <SendToBack />
                Backward
              </Button>
              <Button size="sm" aria-label="Bring object forward" onClick={() => update((state) => ({ ...state, objects: swap_depth(state.objects, object.id, 1) }))}>
                <BringToFront />
                Forward
              </Button>
            </div>
            {WITH_TEXT.has(object.kind) && (
              <Field label="Text">
                <DraftInput value={object.text ?? ''} maxLength={500} placeholder="Optional label…" onCommit={(text) => set({ text })} />
              </Field>
            )}
            <TimeFields range={object} durationMs={durationMs} onChange={(range) => set(range)} />
            <Slider label="Width" min={0.04} max={0.9} step={0.01} value={object.width} shown={percent(object.width)} onChange={(width) => set({ width })} />
            <Slider label="Height" min={0.04} max={0.9} step={0.01} value={object.height} shown={percent(object.height)} onChange={(height) => set({ height })} />
            <Slider label="Horizontal" min={0} max={1} step={0.01} value={object.x} shown={percent(object.x)} onChange={(x) => set({ x })} />
            <Slider label="Vertical" min={0} max={1} step={0.01} value={object.y} shown={percent(object.y)} onChange={(y) => set({ y })} />
            <Slider label="Rotation" min={-180} max={180} step={1} value={object.rotation} shown={`${object.rotation}°`} onChange={(rotation) => set({ rotation })} />
            <Slider label="Opacity" min={0.05} max={1} step={0.01} value={object.opacity} shown={percent(object.opacity)} onChange={(opacity) => set({ opacity })} />
            {object.kind !== 'image' && (
              <>
                <Swatches label="Fill" colours={COLOURS} value={object.fill === 'transparent' ? '#ffffff' : object.fill} onChange={(fill) => set({ fill: `${fill}33` })} />
                <Swatches label="Stroke" colours={COLOURS} value={object.stroke === 'transparent' ? '#2563eb' : object.stroke} onChange={(stroke) => set({ stroke })} />
              </>
            )}
            {object.text !== undefined && WITH_TEXT.has(object.kind) && (
              <>
                <Swatches label="Text color" colours={COLOURS} value={object.textColor ?? '#ffffff'} onChange={(textColor) => set({ textColor })} />
                <Slider label="Text size" min={10} max={120} step={1} value={object.fontSize ?? 32} shown={`${object.fontSize ?? 32} px`} onChange={(fontSize) => set({ fontSize })} />
              </>
            )}
            <Slider label="Stroke width" min={0} max={16} step={1} value={object.strokeWidth} shown={`${object.strokeWidth} px`} onChange={(strokeWidth) => set({ strokeWidth })} />
            <DeleteButton label="Delete object" select={select} onDelete={() => update((state) => ({ ...state, objects: state.objects.filter((entry) => entry.id !== object.id) }))} />
          </PanelSection>
        </>
      )}
    </PanelFrame>
  );
}
