import { Check, Copy, Download, Link2, PenLine, Pin, PinOff, Upload, X } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, type ReactNode, useEffect, useRef, useState } from 'react';
import { format_duration } from '../../common/format';
import { cn } from '../../common/ui/cn';
import { Spinner } from '../../common/ui/spinner';
import { Tooltip } from '../../common/ui/tooltip';
import { app_config } from '../../desktop/app_config';
import { file_url } from '../../desktop/file_url';
import { useWindowServices } from '../../desktop/window_context';
import { CardMenuPopup, type MenuAt } from './card_menu_popup';
import {
  auto_dismiss_delay,
  can_edit,
  type Capture,
  card_menu,
  card_menu_room,
  type CardMenuAction,
  classify_gesture,
  duration_badge,
  link_without_scheme,
  mentions_sign_in,
  preview_height,
  SHARE_BUTTON_LABELS,
  share_action,
  type StackCard,
  type StackSettings,
} from './stack_model';
import { useCardActions } from './use_card_actions';

export interface CardProps {
  readonly card: StackCard;
  readonly settings: StackSettings;
  readonly revealLabel: string;
  /** 0 … 1 while the card makes its GIF. */
  readonly gifProgress: number | null;
  readonly onClose: () => void;
  readonly onPin: (pinned: boolean) => void;
  readonly onPatch: (change: Partial<Capture>) => void;
  readonly onHover: (hovered: boolean) => void;
  /** The window height an open menu needs, or null when the menu closes. */
  readonly onMenuRoom: (height: number | null) => void;
  /** The stack follows a downward drag; null when the gesture ends with this travel. */
  readonly onCollapseTravel: (travel: number, released: boolean) => void;
  readonly initialError?: string | null;
}

function CornerButton({
  label,
  tip,
  className,
  active = false,
  onClick,
  children,
}: {
  readonly label: string;
  readonly tip?: string;
  readonly className: string;
  readonly active?: boolean;
  readonly onClick: () => void;
  readonly children: ReactNode;
}) {
  return (
    <Tooltip content={tip ?? label}>
      <button
        type="button"
        aria-label={label}
        data-corner={label}
        onClick={(event) => {
          event.stopPropagation();
          onClick();
        }}
        className={cn(
          'absolute z-10 grid size-7 place-items-center rounded-full border shadow-sm transition-colors [&_svg]:size-3.5',
          active ? 'border-primary bg-primary text-primary-fg' : 'border-line bg-surface/95 text-fg-muted hover:text-fg',
          className,
        )}
      >
        {children}
      </button>
    </Tooltip>
  );
}

/** One capture on the stack: its preview, the hover buttons, the corner buttons and the footer. */
export function CaptureCard({ card, settings, revealLabel, gifProgress, onClose, onPin, onPatch, onHover, onMenuRoom, onCollapseTravel, initialError }: CardProps) {
  const { bridge, desktop_api } = useWindowServices();
  const { capture, pinned } = card;
  const actions = useCardActions(capture, onPatch);
  const [hovered, setHovered] = useState(false);
  const [menuAt, setMenuAt] = useState<MenuAt | null>(null);
  const gesture = useRef<{ x: number; y: number; kind: 'pending' | 'collapse' | 'done' } | null>(null);
  const editorOn = app_config.features.screenshotEditor;
  const editable = can_edit(capture, editorOn);
  const isScreenshot = capture.kind === 'screenshot';
  const making = capture.makingGif;
  const busy = actions.running !== null;
  const share = share_action({ kind: capture.kind, shareLink: actions.shareLink, hasPublished: actions.hasPublished });
  const shows = hovered || busy || actions.confirmation !== null;
  const { setError } = actions;
  const menu = card_menu({ kind: capture.kind, shareLink: actions.shareLink, hasPublished: actions.hasPublished, canEdit: editable, pinned, hasSavedCopy: actions.savedCopy !== null, revealLabel });
  const menuRoom = menuAt === null ? null : card_menu_room(menu.length, menuAt.fromBottom);

  useEffect(() => {
    onMenuRoom(menuRoom);
    return () => onMenuRoom(null);
  }, [menuRoom, onMenuRoom]);

  useEffect(() => {
    if (initialError !== undefined && initialError !== null) setError(initialError);
  }, [initialError, setError]);

  const delay = auto_dismiss_delay(settings, { pinned, hovered, busy, makingGif: making });
  useEffect(() => {
    if (delay === null) return;
    const timer = setTimeout(onClose, delay);
    return () => clearTimeout(timer);
  }, [delay, onClose]);

  const hover = (on: boolean) => {
    setHovered(on);
    onHover(on);
  };

  const onPointerDown = (event: ReactPointerEvent) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest('button') !== null) return;
    gesture.current = { x: event.clientX, y: event.clientY, kind: 'pending' };
    (event.currentTarget as HTMLElement).setPointerCapture?.(event.pointerId);
  };
  const onPointerMove = (event: ReactPointerEvent) => {
    const g = gesture.current;
    if (g === null || g.kind === 'done') return;
    if (g.kind === 'collapse') {
      onCollapseTravel(Math.max(0, event.clientY - g.y), false);
      return;
    }
    const kind = classify_gesture(g, { x: event.clientX, y: event.clientY });
    if (kind === 'collapse') {
      g.kind = 'collapse';
      onCollapseTravel(Math.max(0, event.clientY - g.y), false);
    } else if (kind === 'drag') {
      g.kind = 'done';
      // The drag is the shell's from here; its outcome is not reported.
      if (!making) desktop_api.dragCapture(capture.id).catch(() => undefined);
    }
  };
  const endGesture = (event: ReactPointerEvent, cancelled: boolean) => {
    const g = gesture.current;
    gesture.current = null;
    if (g?.kind === 'collapse') onCollapseTravel(cancelled ? 0 : Math.max(0, event.clientY - g.y), true);
  };

  const choose = (id: CardMenuAction) => {
    setMenuAt(null);
    const run: Record<CardMenuAction, () => void> = {
      copy: () => void actions.copy(),
      save: () => void actions.save(),
      edit: actions.edit,
      share: actions.share,
      'open-link': actions.openLink,
      reveal: () => void actions.reveal(capture.path),
      'reveal-saved': () => actions.savedCopy !== null && void actions.reveal(actions.savedCopy),
      pin: () => onPin(!pinned),
      close: onClose,
    };
    run[id]();
  };

  const source = file_url(bridge, capture.path);
  const picture = source === null ? null : actions.version > 0 ? `${source}${source.includes('?') ? '&' : '?'}v=${actions.version}` : source;
  const height = preview_height(capture.width, capture.height);
  const badge = duration_badge(capture, format_duration);
  const percent = Math.round((gifProgress ?? 0) * 100);

  return (
    <div
      className="pointer-events-auto relative w-[232px] shrink-0 rounded-xl border border-line bg-surface shadow-menu"
      data-capture-card={capture.id}
      data-kind={capture.kind}
      onPointerEnter={() => hover(true)}
      onPointerLeave={() => hover(false)}
      onContextMenu={(event) => {
        event.preventDefault();
        setMenuAt({ x: event.clientX, fromBottom: window.innerHeight - event.clientY });
      }}
    >
      <div
        className="relative overflow-hidden rounded-t-xl bg-stage"
        style={{ height }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={(event) => endGesture(event, false)}
        onPointerCancel={(event) => endGesture(event, true)}
        onDoubleClick={() => isScreenshot && editorOn && actions.edit()}
        title={isScreenshot && editorOn ? 'Double-click to annotate' : undefined}
        data-preview=""
      >
        {making ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 px-6 text-primary-fg">
            <Spinner size="md" />
            <p className="text-xs font-medium">Making the GIF… {percent}%</p>
            <div className="h-1 w-full overflow-hidden rounded-full bg-white/20">
              <div className="h-full rounded-full bg-primary-fg" style={{ width: `${percent}%` }} />
            </div>
          </div>
        ) : capture.kind === 'video' || capture.kind === 'studio' ? (
          <CardVideo source={source} poster={file_url(bridge, capture.thumbnail)} playing={hovered} />
        ) : picture !== null ? (
          <img src={picture} alt={capture.kind === 'gif' ? 'GIF preview' : 'Screenshot preview'} className="h-full w-full object-contain" draggable={false} />
        ) : null}
        {badge !== null && !making && (
          <span className="absolute right-2 bottom-2 rounded bg-black/70 px-1.5 py-0.5 font-mono text-[11px] text-white">{badge}</span>
        )}
        {shows && (
          <div className="absolute inset-x-0 bottom-0 flex justify-center gap-2 bg-gradient-to-t from-black/55 to-transparent px-3 pt-6 pb-3">
            <HoverButton onClick={() => void actions.copy()} disabled={busy || making} label={actions.confirmation === 'copied' ? 'Copied' : 'Copy'}>
              {actions.confirmation === 'copied' ? <Check /> : actions.running === 'copy' ? <Spinner size="xs" /> : <Copy />}
            </HoverButton>
            <HoverButton onClick={() => void actions.save()} disabled={busy || making} label="Save">
              {actions.running === 'save' ? <Spinner size="xs" /> : <Download />}
            </HoverButton>
          </div>
        )}
      </div>
      {hovered && (
        <CornerButton label="Close" className="-top-2.5 -left-2.5" onClick={onClose}>
          <X />
        </CornerButton>
      )}
      {(hovered || pinned) && (
        <CornerButton label={pinned ? 'Unpin' : 'Pin'} tip={pinned ? 'Unpin' : 'Pin: keep this card'} active={pinned} className="-top-2.5 -right-2.5" onClick={() => onPin(!pinned)}>
          {pinned ? <PinOff /> : <Pin />}
        </CornerButton>
      )}
      {hovered && editable && (
        <CornerButton label={isScreenshot ? 'Annotate' : 'Edit in Studio'} className="-bottom-2.5 -left-2.5" onClick={actions.edit}>
          <PenLine />
        </CornerButton>
      )}
      {share !== null && (hovered || actions.running === 'link' || actions.confirmation === 'linked') && (
        <CornerButton label={SHARE_BUTTON_LABELS[share]} className="-right-2.5 -bottom-2.5" onClick={actions.share}>
          {actions.running === 'link' ? <Spinner size="xs" /> : actions.confirmation === 'linked' ? <Check /> : share === 'upload' ? <Upload /> : <Link2 />}
        </CornerButton>
      )}
      <div className="flex min-w-0 items-center gap-2 px-3 py-2">
        <p className="min-w-0 flex-1 truncate text-xs font-medium text-fg" title={capture.title}>
          {capture.title}
        </p>
      </div>
      <CardFooter actions={actions} revealLabel={revealLabel} />
      <CardMenuPopup
        at={menuAt}
        entries={menu}
        onChoose={choose}
        onClose={() => setMenuAt(null)}
      />
    </div>
  );
}

function HoverButton({ label, disabled, onClick, children }: { readonly label: string; readonly disabled: boolean; readonly onClick: () => void; readonly children: ReactNode }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
      className="inline-flex h-7 items-center gap-1.5 rounded-md bg-white/95 px-2.5 text-xs font-medium text-neutral-900 shadow-sm transition-colors hover:bg-white disabled:opacity-60 [&_svg]:size-3.5"
    >
      {children}
      {label}
    </button>
  );
}

function CardVideo({ source, poster, playing }: { readonly source: string | null; readonly poster: string | null; readonly playing: boolean }) {
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = video.current;
    if (element === null) return;
    if (playing) {
      // A file the web view cannot play leaves its poster; nothing to report.
      element.play().catch(() => undefined);
    } else {
      element.pause();
      element.currentTime = 0;
    }
  }, [playing]);
  if (source === null) return null;
  return <video ref={video} src={source} poster={poster ?? undefined} muted loop preload="metadata" playsInline className="h-full w-full object-contain" />;
}

function CardFooter({ actions, revealLabel }: { readonly actions: ReturnType<typeof useCardActions>; readonly revealLabel: string }) {
  if (actions.error !== null) {
    return (
      <p className="border-t border-line px-3 py-1.5 text-[11px] leading-snug text-danger" role="alert">
        {actions.error}
        {mentions_sign_in(actions.error) && (
          <button type="button" className="font-medium text-primary hover:underline" onClick={actions.signIn}>
            {' Sign in'}
          </button>
        )}
      </p>
    );
  }
  if (actions.copiedLink !== null) {
    return <p className="truncate border-t border-line px-3 py-1.5 text-[11px] text-fg-muted">Link copied · {link_without_scheme(actions.copiedLink)}</p>;
  }
  if (actions.savedCopy !== null) {
    const saved = actions.savedCopy;
    return (
      <button type="button" className="block w-full truncate border-t border-line px-3 py-1.5 text-left text-[11px] text-fg-muted hover:text-fg" onClick={() => void actions.reveal(saved)}>
        Saved · {revealLabel.toLowerCase()}
      </button>
    );
  }
  return null;
}
