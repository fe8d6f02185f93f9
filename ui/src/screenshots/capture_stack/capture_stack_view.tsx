import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { holds_only, is_typing_target } from '../../common/typing_target';
import { cn } from '../../common/ui/cn';
import { TooltipProvider } from '../../common/ui/tooltip';
import { useWindowServices } from '../../desktop/window_context';
import { CaptureCard } from './capture_card';
import { COLLAPSE_TRAVEL, gained_card, PILL_PULSE_MS, SLIDE_MS, type StackCard } from './stack_model';
import { browser_gif_services, GIF_NOT_MADE } from './gif_making';
import { GifMaker } from './gif_maker';
import { StackPill } from './stack_pill';
import { useCaptureStack } from './use_capture_stack';
import { reveal_label } from '../../common/platform_names';
import { PANEL_BACKDROP, useTransparentPage } from '../../common/transparent_page';

type Motion = 'still' | 'collapsing' | 'expanding';


/** The window "capture-stack": the cards of the latest captures, or the pill while collapsed. */
export function CaptureStackView() {
  useTransparentPage(PANEL_BACKDROP);
  const { desktop_api, bridge, platform } = useWindowServices();
  const { view, close: closeInCore, pin, patch, setCollapsed } = useCaptureStack();
  const content = useRef<HTMLDivElement>(null);
  const hoveredCard = useRef<string | null>(null);
  // A closed card is under the pointer no more.
  const close = useCallback(
    (id: string) => {
      if (hoveredCard.current === id) hoveredCard.current = null;
      closeInCore(id);
    },
    [closeInCore],
  );
  const [travel, setTravel] = useState(0);
  const [motion, setMotion] = useState<Motion>('still');
  const [pulsing, setPulsing] = useState(false);
  const [menuRoom, setMenuRoom] = useState<number | null>(null);
  const [gifErrors, setGifErrors] = useState<Readonly<Record<string, string>>>({});
  const [gifProgress, setGifProgress] = useState<Readonly<Record<string, number>>>({});
  const ids = view.cards.map((card) => card.capture.id);
  const idsKey = ids.join(' ');
  const previousIds = useRef<readonly string[]>([]);

  // The height of the cards, or the room an open card menu needs, goes to the core, which fits the
  // window to it.
  useLayoutEffect(() => {
    const element = content.current;
    if (element === null || view.collapsed) return;
    const report = () =>
      desktop_api.setCaptureStackSize(Math.max(Math.ceil(element.getBoundingClientRect().height), menuRoom ?? 0)).catch(() => undefined);
    report();
    const observer = new ResizeObserver(report);
    observer.observe(element);
    return () => observer.disconnect();
  }, [desktop_api, view.collapsed, idsKey, menuRoom]);

  useEffect(() => {
    const gained = gained_card(previousIds.current, ids);
    previousIds.current = ids;
    if (!gained || !view.collapsed) return;
    setPulsing(true);
    const timer = setTimeout(() => setPulsing(false), PILL_PULSE_MS);
    return () => clearTimeout(timer);
    // Only a change of the ids can gain one.
  }, [idsKey]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && holds_only(event) && !is_typing_target(event) && hoveredCard.current !== null) close(hoveredCard.current);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [close]);

  // GIF cards are born making their GIF from their recording.
  const gifServices = useMemo(
    () =>
      browser_gif_services(
        (path) => bridge.convertFileSrc(path, 'asset'),
        async (projectId, fileName, gif) => {
          const stored = await desktop_api.saveExport(projectId, fileName, gif);
          if (typeof stored !== 'string' || stored === '') throw new Error(GIF_NOT_MADE);
          return stored;
        },
      ),
    [bridge, desktop_api],
  );
  const gifMade = (id: string, path: string) => {
    setGifProgress(({ [id]: _done, ...rest }) => rest);
    patch(id, { path, makingGif: false });
    desktop_api.captureGifReady(id, path).catch(() => undefined);
  };
  const gifFailed = (id: string, message: string) => {
    setGifProgress(({ [id]: _done, ...rest }) => rest);
    setGifErrors((errors) => ({ ...errors, [id]: message }));
    patch(id, { kind: 'video', makingGif: false });
    desktop_api.captureGifReady(id, null).catch(() => undefined);
  };

  const collapse = useCallback(() => {
    setMotion('collapsing');
    setTimeout(() => {
      setMotion('still');
      setTravel(0);
      setCollapsed(true);
    }, SLIDE_MS);
  }, [setCollapsed]);

  const expand = useCallback(() => {
    setMotion('expanding');
    setCollapsed(false);
    // Drawn out of view first, then slid in.
    requestAnimationFrame(() => requestAnimationFrame(() => setMotion('still')));
  }, [setCollapsed]);

  const onCollapseTravel = useCallback(
    (distance: number, released: boolean) => {
      if (!released) {
        setTravel(distance);
        return;
      }
      if (distance >= COLLAPSE_TRAVEL) collapse();
      else setTravel(0);
    },
    [collapse],
  );

  if (view.collapsed) {
    return (
      <TooltipProvider>
        <StackPill count={view.cards.length} pulsing={pulsing} onExpand={expand} />
      </TooltipProvider>
    );
  }

  const offset = motion === 'still' ? `${travel}px` : '110vh';
  const left = view.settings.corner === 'bottom-left';
  return (
    <TooltipProvider>
      <div className="pointer-events-none flex h-screen w-screen flex-col justify-end overflow-hidden" data-capture-stack="">
        <div
          ref={content}
          className={cn('flex flex-col gap-2.5 p-3', left ? 'items-start' : 'items-end')}
          style={{ transform: `translateY(${offset})`, transition: travel > 0 && motion === 'still' ? 'none' : `transform ${SLIDE_MS}ms ease-out` }}
        >
          {view.cards.map((card: StackCard) => (
            <CaptureCard
              key={card.capture.id}
              card={card}
              settings={view.settings}
              revealLabel={reveal_label(platform.os)}
              gifProgress={card.capture.makingGif ? (gifProgress[card.capture.id] ?? 0) : null}
              initialError={gifErrors[card.capture.id] ?? null}
              onClose={() => close(card.capture.id)}
              onPin={(pinned) => pin(card.capture.id, pinned)}
              onPatch={(change) => patch(card.capture.id, change)}
              onHover={(on) => {
                hoveredCard.current = on ? card.capture.id : hoveredCard.current === card.capture.id ? null : hoveredCard.current;
              }}
              onMenuRoom={setMenuRoom}
              onCollapseTravel={onCollapseTravel}
            />
          ))}
          {view.cards
            .filter((card) => card.capture.makingGif && card.capture.projectId !== null && card.capture.durationMs !== null)
            .map(({ capture }) => (
              <GifMaker
                key={capture.id}
                capture={capture}
                services={gifServices}
                onProgress={(fraction) => setGifProgress((progress) => ({ ...progress, [capture.id]: fraction }))}
                onMade={(path) => gifMade(capture.id, path)}
                onFailed={(message) => gifFailed(capture.id, message)}
              />
            ))}
        </div>
      </div>
    </TooltipProvider>
  );
}

