import { Layers, MonitorPlay, Music, Plus, Video } from 'lucide-react';
import { type DragEvent, type PointerEvent as ReactPointerEvent, type ReactNode, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import type { OverlayGroup, TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { list_overlay_tracks, type ItemRef } from '../../edit_model/tracks/overlay_tracks';
import { CompositedMotion, moving_towards } from '../preview/composited_motion';
import type { PlaybackController } from '../preview/playback_controller';
import { useAnimationFrame } from '../preview/use_animation_frame';
import type { EditorDocument, Selection, SelectionKind } from '../shell/editor_document';
import { insert_tile_of } from './insert_drag';
import type { LaneItem } from './lane_item';
import { fixed_row_items, layout_items, overlay_lane_items } from './timeline_items';
import { TimelineLane } from './timeline_lane';
import { CUT_SNAP_PX, delta_ms, keyboard_range, snapped_cut, time_at } from './timeline_geometry';
import { ruler_marks, timeline_readout } from './timeline_readout';
import {
  DROP_ZONE,
  DROP_ZONE_ACTIVE,
  EMPTY_HINTS,
  LAYOUT_HINT,
  LAYOUT_HINT_DRAG,
  row_description,
  ROW_NAMES,
  type RowKind,
  TIMELINE_HINT,
  TIMELINE_HINT_DRAG_CREATE,
} from './timeline_texts';
import { TrackHeader } from './track_header';
import { TrimLane } from './trim_lane';
import { AudioSection } from './audio_section';
import type { ClipPeaks } from './clip_waveform_canvas';
import type { AudioActions } from '../shell/use_audio_actions';

/** What the timeline asks of the editor; every change goes through the editor's history and saving. */
export interface TimelineActions {
  select(selection: Selection): void;
  openTool(kind: SelectionKind): void;
  seek(ms: number): void;
  createCut(range: TimeRange): void;
  trim(range: TimeRange): void;
  moveItem(kind: SelectionKind, id: string, range: TimeRange): void;
  createRange(kind: RowKind, range: TimeRange): void;
  moveOverlay(ref: ItemRef, range: TimeRange, trackId: string): void;
  createOnTrack(trackId: string, group: OverlayGroup, range: TimeRange): void;
  renameTrack(trackId: string, name: string): void;
  toggleTrack(trackId: string, flag: 'hidden' | 'locked'): void;
  reorderTrack(trackId: string, index: number): void;
  deleteTrack(trackId: string): void;
  /** An Insert tile dropped at a time: on a track, on the new-track zone, or on a fixed row (null). */
  dropInsert(tile: string, timeMs: number, target: string | 'new' | null): void;
  addOverlayTrack(): void;
}

export interface TimelineProps {
  readonly map: EditTimelineMap;
  readonly controller: PlaybackController;
  readonly document: EditorDocument;
  readonly selection: Selection | null;
  readonly layerRows: { readonly screen: boolean; readonly camera: boolean; readonly cameraAvailable: boolean; readonly layout: boolean };
  /** Cuts are made by dragging (the cut tool is active, or items are created by dragging). */
  readonly cutCreation: boolean;
  readonly dragCreate: boolean;
  readonly overlayTracks: boolean;
  readonly actions: TimelineActions;
  /** The audio section's changes, with the audio-tracks feature. */
  readonly audio: AudioActions | null;
  readonly peaks: ClipPeaks;
}

const GROUP_TILES: Readonly<Record<OverlayGroup, string>> = { text: 'text', object: 'objects', click: 'clicks', key: 'keys' };

function Row({ name, onHeader, children, headerTitle }: { readonly name: ReactNode; readonly onHeader?: () => void; readonly headerTitle?: string; readonly children: ReactNode }) {
  return (
    <div className="flex items-center gap-2">
      {onHeader !== undefined ? (
        <button type="button" title={headerTitle} onClick={onHeader} className="h-7 w-36 shrink-0 truncate rounded-sm px-2 text-left text-xs font-medium text-fg-muted hover:bg-surface-hover hover:text-fg">
          {name}
        </button>
      ) : (
        <div className="flex h-7 w-36 shrink-0 items-center px-2 text-xs font-medium text-fg-muted">{name}</div>
      )}
      {children}
    </div>
  );
}

/** The whole recording as one scale, with the rows that trim, cut and place the edit's items. */
export function Timeline(props: TimelineProps) {
  const { map, controller, document, selection, actions } = props;
  const { editState, zoomEffects } = document;
  const D = map.sourceDurationMs;
  const lanes = useRef<HTMLDivElement>(null);
  const playhead = useRef<HTMLDivElement>(null);
  const readout = useRef<HTMLSpanElement>(null);
  const hint = useRef<HTMLSpanElement>(null);
  const drawn = useRef<{ ms: number; width: number; map: EditTimelineMap | null; trim: TimeRange | null }>({ ms: -1, width: -1, map: null, trim: null });
  const [draggedTrim, setDraggedTrim] = useState<TimeRange | null>(null);
  const [newTrackDrop, setNewTrackDrop] = useState(false);
  const tracks = useMemo(() => list_overlay_tracks(editState), [editState]);
  const laneLeft = 152;

  const playheadMotion = useRef(new CompositedMotion((x) => `translateX(${x.toFixed(2)}px)`));
  useEffect(() => {
    const motion = playheadMotion.current;
    return () => motion.stop();
  }, []);

  useAnimationFrame(() => {
    const ms = controller.currentMs();
    const width = lanes.current?.clientWidth ?? 0;
    const span = width - laneLeft;
    const fraction = Math.min(1, Math.max(0, ms / Math.max(1, D)));
    const rate = controller.movingRate();
    playheadMotion.current.follow(playhead.current, span * fraction, rate > 0 ? moving_towards(span, (span / Math.max(1, D)) * rate, 1) : null);
    const last = drawn.current;
    if (Math.abs(ms - last.ms) < 0.5 && width === last.width && map === last.map && draggedTrim === last.trim) return;
    drawn.current = { ms, width, map, trim: draggedTrim };
    const text = timeline_readout(map, ms, draggedTrim, editState.cuts);
    // Text written again unchanged would still cost a layout of the header.
    if (readout.current !== null && readout.current.textContent !== text.text) readout.current.textContent = text.text;
    if (hint.current !== null && hint.current.textContent !== text.hint) hint.current.textContent = text.hint;
  }, controller);

  const scrub = useRef<{ frame: number | null; x: number } | null>(null);
  const seekAtX = (clientX: number) => {
    const rect = lanes.current?.getBoundingClientRect();
    if (rect === undefined) return;
    actions.seek(time_at(clientX, rect.left + laneLeft, rect.width - laneLeft, D));
  };
  const onRulerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    scrub.current = { frame: null, x: event.clientX };
    seekAtX(event.clientX);
  };
  const onRulerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const state = scrub.current;
    if (state === null) return;
    state.x = event.clientX;
    state.frame ??= requestAnimationFrame(() => {
      state.frame = null;
      seekAtX(state.x);
    });
  };
  const endScrub = () => {
    if (scrub.current?.frame != null) cancelAnimationFrame(scrub.current.frame);
    scrub.current = null;
  };

  const select = (item: LaneItem) => actions.select({ kind: item.kind, id: item.id });
  const playheadMs = () => controller.currentMs();
  const snapCut = (range: TimeRange, width: number) => {
    const points = [editState.trim.startMs, editState.trim.endMs, ...editState.cuts.flatMap((cut) => [cut.startMs, cut.endMs]), playheadMs()];
    return snapped_cut(range, points, delta_ms(CUT_SNAP_PX, width, D), editState.trim);
  };

  const fixedLane = (kind: Exclude<RowKind, 'layout'>, items: LaneItem[]) => {
    const canCreate = kind === 'cut' ? props.cutCreation : props.dragCreate;
    return (
      <TimelineLane
        durationMs={D}
        items={items}
        track={null}
        canCreate={canCreate}
        emptyHint={EMPTY_HINTS[kind]}
        description={row_description(kind, null)}
        {...(kind === 'cut' ? { snapCreated: snapCut } : {})}
        acceptsDrop={(tile) => kind !== 'cut' && kind !== 'zoom' && GROUP_TILES[kind as OverlayGroup] === tile}
        onSeek={actions.seek}
        onSelect={select}
        onMove={(item, range) => actions.moveItem(item.kind, item.id, range)}
        onCreate={(range) => (kind === 'cut' ? actions.createCut(range) : actions.createRange(kind, range))}
        onKeyboardCreate={() => kind !== 'cut' && actions.createRange(kind, keyboard_range(playheadMs(), { trim: editState.trim, durationMs: D }))}
        onDrop={(tile, timeMs) => actions.dropInsert(tile, timeMs, null)}
      />
    );
  };

  const onNewTrackDrop = (event: DragEvent<HTMLDivElement>) => {
    setNewTrackDrop(false);
    const tile = insert_tile_of(event.dataTransfer.types);
    if (tile === null) return;
    event.preventDefault();
    const rect = lanes.current?.getBoundingClientRect();
    const time = rect === undefined ? 0 : time_at(event.clientX, rect.left + laneLeft, rect.width - laneLeft, D);
    actions.dropInsert(tile, time, 'new');
  };

  return (
    <section className="flex h-full min-h-0 flex-col border-t border-line bg-surface" data-timeline>
      <header className="flex h-10 shrink-0 items-center gap-3 border-b border-line px-4">
        <h2 className="text-sm font-semibold text-fg">Timeline</h2>
        <p className="min-w-0 flex-1 truncate text-xs text-fg-subtle">{props.dragCreate ? TIMELINE_HINT_DRAG_CREATE : TIMELINE_HINT}</p>
        <span className="flex items-baseline gap-2 font-mono text-xs tabular-nums">
          <span ref={readout} className="font-semibold text-fg" data-timeline-readout />
          <span ref={hint} className="text-fg-subtle" />
        </span>
      </header>
      {/* The right padding keeps the last edge handles clear of the scroll bar, which the desktop's web
          views lay over the content and which takes presses across more than it draws. */}
      <div className="min-h-0 flex-1 overflow-x-hidden overflow-y-auto pt-1 pb-2 pl-4 pr-8">
        <div ref={lanes} className="relative flex flex-col gap-1">
          <div className="flex items-center gap-2">
            <div className="w-36 shrink-0" />
            <div
              className="relative h-6 min-w-0 flex-1 cursor-col-resize border-b border-line"
              onPointerDown={onRulerDown}
              onPointerMove={onRulerMove}
              onPointerUp={endScrub}
              onPointerCancel={endScrub}
              onLostPointerCapture={endScrub}
              data-ruler
            >
              {ruler_marks(D).map((mark) => (
                <span
                  key={mark.percent}
                  className={cn('pointer-events-none absolute top-1 font-mono text-2xs text-fg-subtle tabular-nums', mark.percent === 0 ? '' : mark.percent === 100 ? '-translate-x-full' : '-translate-x-1/2')}
                  style={{ left: `${mark.percent}%` }}
                >
                  {mark.label}
                </span>
              ))}
            </div>
          </div>
          <Row name={<span className="flex items-center gap-1.5"><Video className="size-3.5" />Video</span>} onHeader={() => actions.openTool('video')} headerTitle="Open trim settings">
            <TrimLane
              durationMs={D}
              trim={editState.trim}
              selected={selection?.kind === 'video'}
              onSelect={() => actions.select({ kind: 'video', id: 'video' })}
              onSeek={actions.seek}
              onTrim={actions.trim}
              onDragging={setDraggedTrim}
            />
          </Row>
          {props.layerRows.screen && (
            <Row name={<span className="flex items-center gap-1.5"><MonitorPlay className="size-3.5" />Screen</span>}>
              <LayerButton label="Screen layer" selected={selection?.kind === 'screen'} onClick={() => actions.select({ kind: 'screen', id: 'screen' })} />
            </Row>
          )}
          {props.layerRows.camera && (
            <Row name={<span className="flex items-center gap-1.5"><Video className="size-3.5" />Camera</span>}>
              <LayerButton
                label={props.layerRows.cameraAvailable ? 'Camera layer' : 'Camera unavailable'}
                disabled={!props.layerRows.cameraAvailable}
                selected={selection?.kind === 'camera'}
                onClick={() => actions.select({ kind: 'camera', id: 'camera' })}
              />
            </Row>
          )}
          {props.layerRows.layout && (
            <Row name={ROW_NAMES.layout} onHeader={() => actions.openTool('layout')} headerTitle="Open layout settings">
              <TimelineLane
                durationMs={D}
                items={layout_items(editState, selection)}
                track={null}
                canCreate={props.dragCreate}
                emptyHint={props.dragCreate ? LAYOUT_HINT_DRAG : LAYOUT_HINT}
                description={row_description('layout', null)}
                acceptsDrop={() => false}
                onSeek={actions.seek}
                onSelect={select}
                onMove={(item, range) => actions.moveItem('layout', item.id, range)}
                onCreate={(range) => actions.createRange('layout', range)}
                onKeyboardCreate={() => actions.createRange('layout', keyboard_range(playheadMs(), { trim: editState.trim, durationMs: D }))}
                onDrop={() => undefined}
              />
            </Row>
          )}
          <Row name={ROW_NAMES.cut} onHeader={() => actions.openTool('cut')} headerTitle="Open cut settings">
            {fixedLane('cut', fixed_row_items('cut', editState, zoomEffects, selection))}
          </Row>
          <Row name={ROW_NAMES.zoom} onHeader={() => actions.openTool('zoom')} headerTitle="Open zoom settings">
            {fixedLane('zoom', fixed_row_items('zoom', editState, zoomEffects, selection))}
          </Row>
          {props.overlayTracks ? (
            <>
              <div className="mt-1 flex items-center gap-2">
                <div className="flex w-36 shrink-0 items-center gap-1.5 px-2 text-xs font-semibold text-fg">
                  <Layers className="size-3.5" />
                  Overlays
                </div>
                <div
                  className={cn(
                    'flex h-6 min-w-0 flex-1 items-center justify-center rounded-sm border border-dashed text-2xs',
                    newTrackDrop ? 'border-primary bg-primary-soft text-primary-soft-fg' : 'border-line text-fg-faint',
                  )}
                  onDragOver={(event) => {
                    if (insert_tile_of(event.dataTransfer.types) === null) return;
                    event.preventDefault();
                    setNewTrackDrop(true);
                  }}
                  onDragLeave={() => setNewTrackDrop(false)}
                  onDrop={onNewTrackDrop}
                  data-new-track-zone
                >
                  {newTrackDrop ? DROP_ZONE_ACTIVE : DROP_ZONE}
                </div>
              </div>
              {[...tracks].reverse().map((track) => {
                const index = tracks.indexOf(track);
                return (
                  <div key={track.id} className="flex items-center gap-2" data-overlay-lane={track.id}>
                    <TrackHeader
                      track={track}
                      index={index}
                      count={tracks.length}
                      onRename={(name) => actions.renameTrack(track.id, name)}
                      onToggle={(flag) => actions.toggleTrack(track.id, flag)}
                      onReorder={(next) => actions.reorderTrack(track.id, next)}
                      onDelete={() => actions.deleteTrack(track.id)}
                      onOpenTool={() => actions.openTool(track.createGroup)}
                    />
                    <TimelineLane
                      durationMs={D}
                      items={overlay_lane_items(track, selection)}
                      track={track}
                      canCreate={props.dragCreate}
                      emptyHint={track.locked ? row_description(track.createGroup, track) : EMPTY_HINTS[track.createGroup]}
                      description={row_description(track.createGroup, track)}
                      acceptsDrop={() => true}
                      onSeek={actions.seek}
                      onSelect={select}
                      onMove={(item, range, trackId) => actions.moveOverlay({ group: item.kind as OverlayGroup, id: item.id }, range, trackId ?? track.id)}
                      onCreate={(range) => actions.createOnTrack(track.id, track.createGroup, range)}
                      onKeyboardCreate={() => actions.createOnTrack(track.id, track.createGroup, keyboard_range(playheadMs(), { trim: editState.trim, durationMs: D }))}
                      onDrop={(tile, timeMs) => actions.dropInsert(tile, timeMs, track.id)}
                    />
                  </div>
                );
              })}
            </>
          ) : (
            (['text', 'object', 'click', 'key'] as const).map((kind) => (
              <Row key={kind} name={ROW_NAMES[kind]} onHeader={() => actions.openTool(kind)} headerTitle={`Open ${ROW_NAMES[kind].toLowerCase()} settings`}>
                {fixedLane(kind, fixed_row_items(kind, editState, zoomEffects, selection))}
              </Row>
            ))
          )}
          {props.audio !== null && (
            <AudioSection
              editState={editState}
              durationMs={D}
              map={map}
              peaks={props.peaks}
              selection={selection}
              playheadMs={playheadMs}
              actions={props.audio}
              onSelect={(id) => actions.select({ kind: 'audio', id })}
              onSeek={actions.seek}
            />
          )}
          <div ref={playhead} className="pointer-events-none absolute top-0 bottom-0 w-px bg-danger will-change-transform" style={{ left: laneLeft }} data-playhead>
            <div className="absolute -top-0.5 -left-1 size-2.5 rotate-45 rounded-[2px] bg-danger" />
          </div>
        </div>
      </div>
      <footer className="flex h-10 shrink-0 items-center gap-2 border-t border-line px-4 text-xs text-fg-subtle">
        {props.overlayTracks && (
          <Tooltip content="Add an overlay track on top (in front of the others)">
            <Button size="xs" variant="outline" onClick={actions.addOverlayTrack}>
              <Plus />
              Overlay track
            </Button>
          </Tooltip>
        )}
        {props.audio !== null ? (
          <Tooltip content="Add an audio track for music, sound effects or voiceover">
            <Button size="xs" variant="outline" onClick={props.audio.addTrack}>
              <Music />
              Audio track
            </Button>
          </Tooltip>
        ) : (
          <Tooltip content="Coming soon: music and voiceover tracks" forDisabled>
            <Button size="xs" variant="outline" disabled>
              <Music />
              Audio track
            </Button>
          </Tooltip>
        )}
        <span>or drag anything from Insert onto the timeline</span>
      </footer>
    </section>
  );
}

function LayerButton({ label, selected, disabled = false, onClick }: { readonly label: string; readonly selected: boolean; readonly disabled?: boolean; readonly onClick: () => void }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      aria-pressed={selected}
      className={cn(
        'h-7 min-w-0 flex-1 truncate rounded-sm border px-3 text-left text-xs font-medium',
        selected ? 'border-primary bg-primary-soft text-primary-soft-fg' : 'border-line bg-surface-sunken text-fg-muted hover:bg-surface-hover',
        disabled && 'opacity-60',
      )}
    >
      {label}
    </button>
  );
}
