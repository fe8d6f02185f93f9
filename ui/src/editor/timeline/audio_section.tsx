import { Headphones, Music, Repeat, Trash2, Volume2, VolumeX } from 'lucide-react';
import { type DragEvent, type PointerEvent as ReactPointerEvent, useMemo, useRef, useState } from 'react';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import { mix_plan, type MixClip } from '../export/mix/mix_plan';
import { audio_tracks } from '../../edit_model/audio/audio_tracks';
import { sound_effect_by_id, sound_effect_of_media } from '../../edit_model/audio/sound_effects';
import type { AudioClip, AudioRole, AudioTrack, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { snap_targets } from '../../edit_model/tracks/clip_snapping';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { clock_text } from '../preview/time_text';
import type { Selection } from '../shell/editor_document';
import type { AudioActions } from '../shell/use_audio_actions';
import { type ClipPeaks, ClipWaveform } from './clip_waveform_canvas';
import { CLIP_SNAP_PX, type ClipHandle, type DraggedClip, dragged_clip } from './audio_clip_drag';
import { block_box, delta_ms, MOVE_THRESHOLD_PX, time_at } from './timeline_geometry';
import { useWindowDrag } from './use_window_drag';
import { window_keys } from '../../common/platform_names';
import { useWindowServices } from '../../desktop/window_context';

export const SFX_DRAG_TYPE = 'application/x-vantorix-sfx';
export const NO_AUDIO_TRACKS_HINT = 'Add an audio track, or add music, a sound effect or a voiceover from Insert';
export const EMPTY_AUDIO_LANE = 'Drop a sound effect here, or add audio from Insert';

const ROLE_COLOURS: Readonly<Record<AudioRole, string>> = { music: '#7c3aed', voiceover: '#0d9488', sound_effect: '#ea580c' };
const OTHER_COLOUR = '#4f46e5';

function clip_name(clip: AudioClip): string {
  return clip.name ?? sound_effect_of_media(clip.mediaId)?.id ?? 'Audio';
}

export interface AudioSectionProps {
  readonly editState: WorkingEditState;
  readonly durationMs: number;
  readonly map: EditTimelineMap;
  readonly peaks: ClipPeaks;
  readonly selection: Selection | null;
  readonly playheadMs: () => number;
  readonly actions: AudioActions;
  readonly onSelect: (clipId: string) => void;
  readonly onSeek: (ms: number) => void;
}

interface ClipDrag {
  readonly clip: AudioClip;
  readonly handle: ClipHandle;
  readonly startX: number;
  readonly trackId: string;
  readonly range: DraggedClip;
  readonly targetTrack: string;
  readonly moved: boolean;
}

/** The timeline's audio tracks: a header and a lane of clips each, under "Audio". */
export function AudioSection({ editState, durationMs, map, peaks, selection, playheadMs, actions, onSelect, onSeek }: AudioSectionProps) {
  const tracks = audio_tracks(editState);
  // The clips as the mix plays them, by item id: what each waveform shows.
  const heard = useMemo(() => new Map(mix_plan(editState, durationMs).clips.map((clip) => [clip.itemId, clip])), [editState, durationMs]);
  const soloing = tracks.some((track) => track.solo);
  const [drag, setDrag] = useState<ClipDrag | null>(null);
  const laneWidth = useRef(0);

  useWindowDrag(
    drag === null
      ? null
      : {
          move: (event) => {
            const deltaPx = event.clientX - drag.startX;
            const targets = snap_targets(editState, playheadMs(), drag.clip.id);
            const tolerance = delta_ms(CLIP_SNAP_PX, laneWidth.current, durationMs);
            const range = dragged_clip(drag.clip, drag.handle, delta_ms(deltaPx, laneWidth.current, durationMs), durationMs, targets, tolerance);
            const under = document.elementFromPoint(event.clientX, event.clientY)?.closest<HTMLElement>('[data-audio-lane]');
            const targetTrack = drag.handle === 'body' ? (under?.dataset.audioLane ?? drag.targetTrack) : drag.targetTrack;
            setDrag({ ...drag, range, targetTrack, moved: drag.moved || Math.abs(deltaPx) >= MOVE_THRESHOLD_PX || targetTrack !== drag.trackId });
          },
          end: () => {
            setDrag(null);
            if (!drag.moved) return;
            const { startMs, endMs, trimStartMs } = drag.range;
            actions.changeClip(drag.clip.id, {
              startMs,
              endMs,
              ...(trimStartMs !== undefined && trimStartMs !== (drag.clip.trimStartMs ?? 0) ? { trimStartMs } : {}),
              ...(drag.targetTrack !== drag.trackId ? { trackId: drag.targetTrack } : {}),
            });
          },
          cancel: () => setDrag(null),
        },
  );

  const press = (event: ReactPointerEvent, clip: AudioClip, handle: ClipHandle, trackId: string) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    event.preventDefault();
    onSelect(clip.id);
    laneWidth.current = (event.currentTarget.closest('[data-audio-lane]') as HTMLElement | null)?.getBoundingClientRect().width ?? 0;
    setDrag({ clip, handle, startX: event.clientX, trackId, range: clip, targetTrack: trackId, moved: false });
  };

  return (
    <>
      <div className="mt-1 flex items-center gap-2">
        <div className="flex w-36 shrink-0 items-center gap-1.5 px-2 text-xs font-semibold text-fg">
          <Music className="size-3.5" />
          Audio
        </div>
        {tracks.length === 0 && <div className="flex h-7 min-w-0 flex-1 items-center rounded-sm border border-dashed border-line px-3 text-xs text-fg-faint">{NO_AUDIO_TRACKS_HINT}</div>}
      </div>
      {tracks.length === 0 ? (
        <p className="sr-only">No audio tracks</p>
      ) : (
        tracks.map((track, index) => (
          <div key={track.id} className="flex items-center gap-2">
            <AudioTrackHeader track={track} index={index} count={tracks.length} actions={actions} />
            <AudioLane
              track={track}
              durationMs={durationMs}
              map={map}
              peaks={peaks}
              heard={heard}
              silent={track.muted || (soloing && !track.solo)}
              selection={selection}
              drag={drag}
              onPress={press}
              onSeek={onSeek}
              onDropEffect={(effectId, atMs) => {
                const effect = sound_effect_by_id(effectId);
                if (effect !== undefined) actions.addSoundEffect(effect, atMs, track.id);
              }}
            />
          </div>
        ))
      )}
    </>
  );
}

function AudioTrackHeader({ track, index, count, actions }: { readonly track: AudioTrack; readonly index: number; readonly count: number; readonly actions: AudioActions }) {
  const { platform } = useWindowServices();
  const deleteTip = `Delete track (${window_keys('CmdOrCtrl+KeyZ', platform.os)} undoes)`;
  const [renaming, setRenaming] = useState(false);
  const iconButton = 'flex size-5 shrink-0 items-center justify-center rounded-xs text-fg-subtle hover:bg-surface-hover hover:text-fg [&_svg]:size-3.5';
  return (
    <div className="flex h-7 w-36 shrink-0 items-center gap-0.5 px-1" data-audio-header={track.id}>
      {renaming ? (
        <input
          autoFocus
          defaultValue={track.name}
          maxLength={60}
          aria-label="Track name"
          className="h-6 min-w-0 flex-1 rounded-xs border border-primary bg-surface px-1 text-xs text-fg outline-none"
          onKeyDown={(event) => {
            if (event.key === 'Enter') event.currentTarget.blur();
            if (event.key === 'Escape') setRenaming(false);
          }}
          onBlur={(event) => {
            const name = event.currentTarget.value.trim();
            if (renaming && name !== '' && name !== track.name) actions.renameTrack(track.id, name);
            setRenaming(false);
          }}
        />
      ) : (
        <button
          type="button"
          className="h-6 min-w-0 flex-1 truncate rounded-xs px-1 text-left text-xs font-medium text-fg-muted hover:bg-surface-hover hover:text-fg"
          onDoubleClick={() => setRenaming(true)}
          onKeyDown={(event) => {
            if (event.key === 'F2') setRenaming(true);
            if (event.altKey && event.key === 'ArrowUp' && index > 0) actions.moveTrack(track.id, index - 1);
            if (event.altKey && event.key === 'ArrowDown' && index < count - 1) actions.moveTrack(track.id, index + 1);
          }}
        >
          {track.name}
        </button>
      )}
      <Tooltip content={track.muted ? 'Unmute' : 'Mute'}>
        <button type="button" aria-label={track.muted ? 'Unmute' : 'Mute'} aria-pressed={track.muted} className={iconButton} onClick={() => actions.setTrack(track.id, { muted: !track.muted })}>
          {track.muted ? <VolumeX /> : <Volume2 />}
        </button>
      </Tooltip>
      <Tooltip content={track.solo ? 'Stop soloing' : 'Solo: hear only soloed tracks'}>
        <button type="button" aria-label={track.solo ? 'Stop soloing' : 'Solo: hear only soloed tracks'} aria-pressed={track.solo} className={cn(iconButton, track.solo && 'text-primary')} onClick={() => actions.setTrack(track.id, { solo: !track.solo })}>
          <Headphones />
        </button>
      </Tooltip>
      <Tooltip content={deleteTip}>
        <button type="button" aria-label={deleteTip} className={cn(iconButton, 'hover:text-danger')} onClick={() => actions.deleteTrack(track.id)}>
          <Trash2 />
        </button>
      </Tooltip>
    </div>
  );
}

function AudioLane(props: {
  readonly track: AudioTrack;
  readonly durationMs: number;
  readonly map: EditTimelineMap;
  readonly peaks: ClipPeaks;
  readonly heard: ReadonlyMap<string, MixClip>;
  readonly silent: boolean;
  readonly selection: Selection | null;
  readonly drag: ClipDrag | null;
  readonly onPress: (event: ReactPointerEvent, clip: AudioClip, handle: ClipHandle, trackId: string) => void;
  readonly onSeek: (ms: number) => void;
  readonly onDropEffect: (effectId: string, atMs: number) => void;
}) {
  const { track, durationMs, drag } = props;
  const [dropping, setDropping] = useState(false);
  const timeOf = (element: HTMLElement, clientX: number) => {
    const rect = element.getBoundingClientRect();
    return time_at(clientX, rect.left, rect.width, durationMs);
  };
  const accepts = (event: DragEvent) => event.dataTransfer.types.includes(SFX_DRAG_TYPE);
  const incoming = drag !== null && drag.targetTrack === track.id && drag.trackId !== track.id ? [drag.clip] : [];
  return (
    <div
      role="group"
      aria-label={`${track.name} audio track`}
      data-audio-lane={track.id}
      data-muted={props.silent ? 'true' : undefined}
      className={cn('relative h-7 min-w-0 flex-1 cursor-pointer rounded-sm bg-surface-sunken', props.silent && 'opacity-55', dropping && 'ring-2 ring-primary')}
      onPointerDown={(event) => {
        if (event.button === 0 && event.target === event.currentTarget) props.onSeek(timeOf(event.currentTarget, event.clientX));
      }}
      onDragOver={(event) => {
        if (!accepts(event)) return;
        event.preventDefault();
        setDropping(true);
      }}
      onDragLeave={() => setDropping(false)}
      onDrop={(event) => {
        setDropping(false);
        if (!accepts(event)) return;
        event.preventDefault();
        props.onDropEffect(event.dataTransfer.getData(SFX_DRAG_TYPE), timeOf(event.currentTarget, event.clientX));
      }}
    >
      {track.items.length === 0 && incoming.length === 0 && <span className="pointer-events-none absolute inset-0 flex items-center px-3 text-xs text-fg-faint">{EMPTY_AUDIO_LANE}</span>}
      {[...track.items, ...incoming].map((clip) => {
        const dragging = drag?.clip.id === clip.id;
        const range = dragging ? drag.range : clip;
        const away = dragging && drag.targetTrack !== track.id;
        const box = block_box(range, durationMs);
        const selected = props.selection?.kind === 'audio' && props.selection.id === clip.id;
        const colour = clip.role === undefined ? OTHER_COLOUR : ROLE_COLOURS[clip.role];
        return (
          <div
            key={clip.id}
            role="button"
            tabIndex={-1}
            aria-label={`${clip_name(clip)} from ${clock_text(range.startMs, true)} to ${clock_text(range.endMs, true)}`}
            aria-pressed={selected}
            data-item={`audio:${clip.id}`}
            className={cn('absolute inset-y-0.5 flex cursor-grab items-center gap-1 overflow-hidden rounded-xs border bg-surface text-2xs font-medium text-fg shadow-xs', selected && 'ring-2 ring-offset-1 ring-offset-surface', away && 'opacity-40')}
            style={{ left: `${box.left}%`, width: `${box.width}%`, borderColor: colour, backgroundImage: `linear-gradient(${colour}29, ${colour}29)`, ['--tw-ring-color' as string]: colour }}
            onPointerDown={(event) => props.onPress(event, clip, 'body', track.id)}
          >
            <ClipWaveform peaks={props.peaks} clip={props.heard.get(clip.id) ?? null} map={props.map} box={clip} colour={colour} />
            <span className="pointer-events-none relative truncate pl-2">{clip_name(clip)}</span>
            {clip.loop === true && <Repeat className="pointer-events-none relative size-3 shrink-0" aria-label="Loops" />}
            <span className="absolute inset-y-0 left-0 w-1.5 cursor-ew-resize" style={{ background: `${colour}66` }} data-handle="start" onPointerDown={(event) => props.onPress(event, clip, 'start', track.id)} />
            <span className="absolute inset-y-0 right-0 w-1.5 cursor-ew-resize" style={{ background: `${colour}66` }} data-handle="end" onPointerDown={(event) => props.onPress(event, clip, 'end', track.id)} />
          </div>
        );
      })}
    </div>
  );
}
