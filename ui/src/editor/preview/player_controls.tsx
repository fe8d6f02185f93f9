import { Gauge, Maximize, Minimize, Pause, Play, RotateCcw, Volume2, VolumeX } from 'lucide-react';
import { type PointerEvent, useEffect, useRef, useState } from 'react';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuRadioGroup, MenuRadioItem, MenuTrigger } from '../../common/ui/menu';
import { Tooltip } from '../../common/ui/tooltip';
import { type EditTimelineMap, edited_to_source_ms, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { type BarSegment, buffered_segments } from './buffered_ranges';
import { CompositedMotion, moving_towards } from './composited_motion';
import type { PlaybackController, PlaybackSnapshot } from './playback_controller';
import { clock_text } from './time_text';
import { useAnimationFrame } from './use_animation_frame';

export const PLAYBACK_SPEEDS = [0.5, 0.75, 1, 1.25, 1.5, 2] as const;

export interface MonitorVolume {
  readonly volume: number;
  readonly muted: boolean;
}

export interface PlayerControlsProps {
  readonly controller: PlaybackController;
  readonly snapshot: PlaybackSnapshot;
  readonly map: EditTimelineMap;
  readonly monitor: MonitorVolume;
  readonly onMonitorChange: (monitor: MonitorVolume) => void;
  readonly speed: number;
  readonly onSpeedChange: (speed: number) => void;
  /** The player fills the screen: the button leaves fullscreen. */
  readonly fullscreen: boolean;
  readonly onFullscreen: () => void;
}

/** Play, the progress bar and the clock in edited time, volume, speed and Fullscreen. */
export function PlayerControls({ controller, snapshot, map, monitor, onMonitorChange, speed, onSpeedChange, fullscreen, onFullscreen }: PlayerControlsProps) {
  const fill = useRef<HTMLDivElement>(null);
  const clock = useRef<HTMLSpanElement>(null);
  const bar = useRef<HTMLDivElement>(null);
  const [dragging, setDragging] = useState(false);
  const [buffered, setBuffered] = useState<readonly BarSegment[]>([]);
  const total = clock_text(map.durationMs);
  useEffect(() => controller.watchBuffered((ranges) => setBuffered((shown) => same_segments(shown, buffered_segments(map, ranges)))), [controller, map]);

  const fillMotion = useRef(new CompositedMotion((fraction) => `scaleX(${fraction.toFixed(4)})`));
  useEffect(() => {
    const motion = fillMotion.current;
    return () => motion.stop();
  }, []);

  useAnimationFrame(() => {
    const edited = source_to_edited_ms(map, controller.currentMs());
    const fraction = map.durationMs > 0 ? edited / map.durationMs : 0;
    const rate = controller.movingRate();
    const onePixel = 1 / Math.max(1, bar.current?.clientWidth ?? 0);
    fillMotion.current.follow(fill.current, fraction, rate > 0 && map.durationMs > 0 ? moving_towards(1, rate / map.durationMs, onePixel) : null);
    const text = `${clock_text(edited)} / ${total}`;
    if (clock.current !== null && clock.current.textContent !== text) clock.current.textContent = text;
  }, controller);

  const seekTo = (event: PointerEvent<HTMLDivElement>) => {
    const rect = bar.current?.getBoundingClientRect();
    if (rect === undefined || rect.width <= 0) return;
    const fraction = Math.min(1, Math.max(0, (event.clientX - rect.left) / rect.width));
    controller.seek(edited_to_source_ms(map, fraction * map.durationMs));
  };

  const playLabel = snapshot.playing ? 'Pause' : snapshot.ended ? 'Replay' : 'Play';
  return (
    // Narrow players drop the volume slider, then the speed menu, so the bar keeps room to seek.
    <div className="@container">
      <div className="flex h-10 shrink-0 items-center gap-2 px-1 text-fg-muted" data-player-controls>
        <Tooltip content={playLabel}>
          <Button variant="ghost" size="icon-sm" aria-label={playLabel} onClick={() => controller.toggle()} data-play-button>
            {snapshot.playing ? <Pause /> : snapshot.ended ? <RotateCcw /> : <Play />}
          </Button>
        </Tooltip>
        <span ref={clock} className="shrink-0 font-mono text-xs tabular-nums text-fg-muted @sm:w-24" data-player-clock>
          0:00 / {total}
        </span>
        <div
          ref={bar}
          role="slider"
          aria-label="Progress"
          aria-valuemin={0}
          aria-valuemax={Math.round(map.durationMs)}
          tabIndex={-1}
          className="group relative flex h-6 flex-1 cursor-pointer items-center"
          onPointerDown={(event) => {
            event.currentTarget.setPointerCapture(event.pointerId);
            setDragging(true);
            seekTo(event);
          }}
          onPointerMove={(event) => dragging && seekTo(event)}
          onPointerUp={() => setDragging(false)}
          onPointerCancel={() => setDragging(false)}
        >
          <div className="relative h-1 w-full overflow-hidden rounded-full bg-line-strong">
            {buffered.map((segment) => (
              <div key={segment.from} className="absolute inset-y-0 bg-fg-faint/60" style={{ left: `${segment.from * 100}%`, width: `${(segment.to - segment.from) * 100}%` }} data-buffered />
            ))}
            <div ref={fill} className="relative h-full w-full origin-left rounded-full bg-primary will-change-transform" style={{ transform: 'scaleX(0)' }} />
          </div>
        </div>
        <Tooltip content={monitor.muted ? 'Unmute' : 'Mute'}>
          <Button variant="ghost" size="icon-sm" aria-label="Mute" aria-pressed={monitor.muted} onClick={() => onMonitorChange({ ...monitor, muted: !monitor.muted })}>
            {monitor.muted || monitor.volume === 0 ? <VolumeX /> : <Volume2 />}
          </Button>
        </Tooltip>
        <input
          type="range"
          aria-label="Volume"
          min={0}
          max={1}
          step={0.05}
          value={monitor.muted ? 0 : monitor.volume}
          onChange={(event) => onMonitorChange({ volume: Number(event.target.value), muted: false })}
          className="hidden w-20 accent-primary @md:block"
        />
        <Menu>
          <Tooltip content="Playback speed">
            <MenuTrigger asChild>
              <Button variant="ghost" size="xs" aria-label="Playback speed" className="hidden w-14 font-mono tabular-nums @xs:inline-flex">
                <Gauge />
                {speed}×
              </Button>
            </MenuTrigger>
          </Tooltip>
          <MenuContent label="Playback speed" align="end">
            <MenuRadioGroup value={String(speed)} onValueChange={(value) => onSpeedChange(Number(value))}>
              {PLAYBACK_SPEEDS.map((value) => (
                <MenuRadioItem key={value} value={String(value)}>
                  {value}×
                </MenuRadioItem>
              ))}
            </MenuRadioGroup>
          </MenuContent>
        </Menu>
        <Tooltip content={fullscreen ? 'Exit fullscreen' : 'Fullscreen'}>
          <Button variant="ghost" size="icon-sm" aria-label="Fullscreen" aria-pressed={fullscreen} onClick={onFullscreen}>
            {fullscreen ? <Minimize /> : <Maximize />}
          </Button>
        </Tooltip>
      </div>
    </div>
  );
}

// The segments shown, kept when nothing changed, so a progress event that adds nothing renders nothing.
function same_segments(shown: readonly BarSegment[], next: readonly BarSegment[]): readonly BarSegment[] {
  const same = shown.length === next.length && shown.every((segment, index) => Math.abs(segment.from - next[index]!.from) < 0.001 && Math.abs(segment.to - next[index]!.to) < 0.001);
  return same ? shown : next;
}
