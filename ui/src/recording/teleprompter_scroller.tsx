import { ArrowUp, ArrowDown, ChevronsLeft, ChevronsRight, Pause, Play, SkipBack } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { is_typing_target } from '../common/typing_target';
import { cn } from '../common/ui/cn';
import { type ScriptLine, wordCount } from '../edit_model/script/teleprompter_script';
import {
  focusMask,
  minutesSeconds,
  readingTimeLeft,
  scrollSpeed,
  TELEPROMPTER_THEMES,
  type TeleprompterSettings,
} from './teleprompter_settings';

const LONGEST_STEP_MS = 100;
const USER_SCROLL_SLACK = 1.5;
const REACHED_SLACK = 2;
const TIME_LEFT_REFRESH_MS = 400;
const SPEED_STEP = 5;
const TEXT_STEP = 2;

export interface ScrollerProps {
  readonly lines: readonly ScriptLine[];
  readonly script: string;
  readonly settings: TeleprompterSettings;
  readonly onSettings: (change: Partial<TeleprompterSettings>) => void;
  /** Plays while the recording runs (auto mode). */
  readonly playing: boolean;
  readonly onPlayingChange: (playing: boolean) => void;
  /** Changes whenever the scroll must go back to the start. */
  readonly rewinds: number;
  readonly onLinesReached: (keys: readonly string[]) => void;
}

/** The script scrolling past the reading marker at the speed of the words. */
export function TeleprompterScroller({
  lines,
  script,
  settings,
  onSettings,
  playing,
  onPlayingChange,
  rewinds,
  onLinesReached,
}: ScrollerProps) {
  const view = useRef<HTMLDivElement>(null);
  const lineElements = useRef<(HTMLDivElement | null)[]>([]);
  const position = useRef(0);
  const [height, setHeight] = useState(0);
  const [timeLeft, setTimeLeft] = useState('0:00');
  const words = wordCount(script);
  const theme = TELEPROMPTER_THEMES[settings.theme];
  const marker = Math.round(height * settings.markerPosition);

  useLayoutEffect(() => {
    const element = view.current;
    if (element === null) return;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight));
    observer.observe(element);
    setHeight(element.clientHeight);
    return () => observer.disconnect();
  }, []);

  const range = useCallback(() => {
    const element = view.current;
    return element === null ? 0 : Math.max(0, element.scrollHeight - element.clientHeight);
  }, []);

  // Reports the lines at or above the marker: their distance below the first is scrolled past.
  const reportReached = useCallback(() => {
    const first = lineElements.current[0];
    if (first == null) return;
    const reached: string[] = [];
    lines.forEach((line, index) => {
      const element = lineElements.current[index];
      if (element != null && element.offsetTop - first.offsetTop <= position.current + REACHED_SLACK) reached.push(line.key);
    });
    if (reached.length > 0) onLinesReached(reached);
  }, [lines, onLinesReached]);

  const scrollTo = useCallback(
    (to: number) => {
      position.current = Math.min(range(), Math.max(0, to));
      if (view.current !== null) view.current.scrollTop = position.current;
      reportReached();
    },
    [range, reportReached],
  );

  useEffect(() => scrollTo(0), [rewinds, scrollTo]);

  // One step a display frame while playing; the end of the script stops it.
  useEffect(() => {
    if (!playing) return;
    let frame = 0;
    let previous: number | null = null;
    const step = (time: number) => {
      const elapsed = previous === null ? 0 : Math.min(LONGEST_STEP_MS, time - previous);
      previous = time;
      const total = range();
      const speed = scrollSpeed(total, words, settings.wordsPerMinute);
      scrollTo(position.current + (speed * elapsed) / 1000);
      if (position.current >= total && previous !== null && elapsed > 0) {
        onPlayingChange(false);
        return;
      }
      frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [playing, range, scrollTo, words, settings.wordsPerMinute, onPlayingChange]);

  useEffect(() => {
    const refresh = () => {
      const total = range();
      setTimeLeft(minutesSeconds(readingTimeLeft(words, settings.wordsPerMinute, position.current, total)));
    };
    refresh();
    const timer = window.setInterval(refresh, TIME_LEFT_REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [range, words, settings.wordsPerMinute]);

  const lineStep = settings.fontSize * settings.lineHeight;
  const auto = settings.scrollMode === 'auto';

  useEffect(() => {
    const keyDown = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey || is_typing_target(event)) return;
      const handled = (() => {
        switch (event.key) {
          case ' ':
            if (!auto || event.target instanceof HTMLButtonElement) return false;
            onPlayingChange(!playing);
            return true;
          case 'ArrowDown':
            scrollTo(position.current + lineStep);
            return true;
          case 'ArrowUp':
            scrollTo(position.current - lineStep);
            return true;
          case 'ArrowRight':
            onSettings({ wordsPerMinute: settings.wordsPerMinute + SPEED_STEP });
            return true;
          case 'ArrowLeft':
            onSettings({ wordsPerMinute: settings.wordsPerMinute - SPEED_STEP });
            return true;
          case 'Home':
            scrollTo(0);
            return true;
          default:
            return false;
        }
      })();
      if (handled) event.preventDefault();
    };
    window.addEventListener('keydown', keyDown);
    return () => window.removeEventListener('keydown', keyDown);
  }, [auto, playing, onPlayingChange, scrollTo, lineStep, onSettings, settings.wordsPerMinute]);

  const transform = [settings.mirror ? 'scaleX(-1)' : '', settings.flip ? 'scaleY(-1)' : ''].join(' ').trim();
  const markerTop = settings.flip ? height - marker : marker;
  const mask = settings.focusMode ? focusMask(settings.markerPosition) : undefined;
  const button =
    'inline-flex h-7 min-w-7 items-center justify-center gap-1 rounded-md px-1.5 text-xs font-medium text-white/70 hover:bg-white/10 hover:text-white [&_svg]:size-4';

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="relative min-h-0 flex-1">
        <div
          ref={view}
          data-teleprompter-scroller=""
          onScroll={(event) => {
            const top = event.currentTarget.scrollTop;
            if (Math.abs(top - position.current) > USER_SCROLL_SLACK) {
              position.current = top;
              reportReached();
            }
          }}
          className="absolute inset-0 overflow-y-auto [scrollbar-width:none]"
          style={{
            transform: transform === '' ? undefined : transform,
            maskImage: mask,
            WebkitMaskImage: mask,
          }}
        >
          <div
            className="mx-auto px-6 font-semibold"
            style={{
              maxWidth: `${settings.lineWidth}%`,
              fontSize: settings.fontSize,
              lineHeight: settings.lineHeight,
              textAlign: settings.align,
              color: theme.text,
              paddingTop: marker,
              paddingBottom: Math.max(0, height - marker),
            }}
          >
            {lines.map((line, index) => (
              <div
                key={line.key}
                ref={(element) => {
                  lineElements.current[index] = element;
                }}
                data-line-key={line.key}
                style={{
                  marginTop: index > 0 && lines[index - 1]?.paragraph !== line.paragraph ? '0.7em' : undefined,
                  ...(line.kind === 'heading'
                    ? { fontSize: '0.72em', fontWeight: 700, textTransform: 'uppercase', letterSpacing: '0.12em', color: theme.heading }
                    : {}),
                }}
              >
                {line.text}
              </div>
            ))}
          </div>
        </div>
        <div aria-hidden className="pointer-events-none absolute inset-x-0" style={{ top: markerTop }}>
          <div className="absolute inset-x-3 h-px opacity-40" style={{ background: theme.marker }} />
          <div
            className="absolute left-0 size-0 -translate-y-1/2 border-y-[7px] border-l-[10px] border-y-transparent"
            style={{ borderLeftColor: theme.marker }}
          />
          <div
            className="absolute right-0 size-0 -translate-y-1/2 border-y-[7px] border-r-[10px] border-y-transparent"
            style={{ borderRightColor: theme.marker }}
          />
        </div>
      </div>
      <div className="flex h-10 shrink-0 items-center gap-0.5 border-t border-white/10 bg-black/40 px-2 text-white">
        {auto && (
          <button
            type="button"
            className={button}
            title={playing ? 'Pause scrolling (Space)' : 'Start scrolling (Space)'}
            onClick={() => onPlayingChange(!playing)}
          >
            {playing ? <Pause /> : <Play />}
          </button>
        )}
        <button type="button" className={button} title="Back to the start (Home)" onClick={() => scrollTo(0)}>
          <SkipBack />
        </button>
        <button type="button" className={button} title="Back one line (Up arrow)" onClick={() => scrollTo(position.current - lineStep)}>
          <ArrowUp />
        </button>
        <button type="button" className={button} title="Forward one line (Down arrow)" onClick={() => scrollTo(position.current + lineStep)}>
          <ArrowDown />
        </button>
        {auto && (
          <>
            <span className="mx-1 h-4 w-px bg-white/15" />
            <button type="button" className={button} title="Slower (Left arrow)" onClick={() => onSettings({ wordsPerMinute: settings.wordsPerMinute - SPEED_STEP })}>
              <ChevronsLeft />
            </button>
            <span className="w-16 text-center font-mono text-xs text-white/80 tabular-nums">{settings.wordsPerMinute} wpm</span>
            <button type="button" className={button} title="Faster (Right arrow)" onClick={() => onSettings({ wordsPerMinute: settings.wordsPerMinute + SPEED_STEP })}>
              <ChevronsRight />
            </button>
          </>
        )}
        <span className="mx-1 h-4 w-px bg-white/15" />
        <button type="button" className={button} title="Smaller text" onClick={() => onSettings({ fontSize: settings.fontSize - TEXT_STEP })}>
          A-
        </button>
        <button type="button" className={button} title="Larger text" onClick={() => onSettings({ fontSize: settings.fontSize + TEXT_STEP })}>
          A+
        </button>
        <span className="flex-1" />
        <span data-time-left="" title="Reading time left at this speed" className={cn('font-mono text-xs text-white/70 tabular-nums')}>
          {timeLeft} left
        </span>
      </div>
    </div>
  );
}
