import { Check, Loader2, MousePointer2, Square, X } from 'lucide-react';
import type { ComponentProps } from 'react';
import { cn } from '../../common/ui/cn';
import { dragRegion } from '../../common/ui/drag_region';
import { PANEL_BACKDROP, useTransparentPage } from '../../common/transparent_page';
import { can_finish, is_warning, message_line, SCROLL_TEXT, shows_settings_button, size_line } from './scroll_capture_model';
import { useScrollCapture } from './use_scroll_capture';

function PanelButton({ className, type = 'button', ...props }: ComponentProps<'button'>) {
  return (
    <button
      type={type}
      className={cn(
        'inline-flex h-9 shrink-0 items-center justify-center gap-1.5 rounded-lg px-2.5 text-[13px] font-medium transition-colors',
        'disabled:pointer-events-none disabled:opacity-40 [&_svg]:size-4 [&_svg]:shrink-0',
        className,
      )}
      {...props}
    />
  );
}

/** The scrolling capture's control window: what the capture says, its size, and its buttons. */
export function ScrollCaptureView() {
  useTransparentPage(PANEL_BACKDROP);
  const { view, toggleAuto, finish, cancel, openSettings } = useScrollCapture();
  const message = message_line(view);
  const size = size_line(view.progress);
  const auto = view.progress.auto;
  // Beside the settings button the message needs the room: the automatic-scrolling button keeps
  // its icon alone.
  const settings = shows_settings_button(view);
  const autoLabel = auto ? SCROLL_TEXT.stop : SCROLL_TEXT.autoScroll;
  return (
    <div data-view="ScrollCaptureView" className="fixed inset-0 p-1.5">
      <div
        {...dragRegion('deep')}
        className="flex h-full items-center gap-1.5 rounded-2xl bg-scroll-panel/95 pr-2 pl-4 text-white shadow-hud ring-1 ring-white/10"
      >
        <span className="relative flex size-2.5 shrink-0" aria-hidden>
          <span className="absolute inset-0 animate-ping rounded-full bg-scroll-halo opacity-75" />
          <span className="relative size-2.5 rounded-full bg-scroll-accent" />
        </span>
        <div {...dragRegion('deep')} className="min-w-0 flex-1 pl-1.5">
          <p
            data-message
            title={message}
            className={cn('truncate text-[13px] leading-5 font-medium', is_warning(view) ? 'text-scroll-warning' : 'text-white')}
          >
            {message}
          </p>
          {size !== null && (
            <p data-size className="truncate text-[11px] leading-4 text-white/55 tabular-nums">
              {size}
            </p>
          )}
        </div>
        {settings && (
          <PanelButton className="bg-white/10 text-xs text-white hover:bg-white/15" onClick={openSettings}>
            {SCROLL_TEXT.openSettings}
          </PanelButton>
        )}
        <PanelButton
          aria-pressed={auto}
          aria-label={autoLabel}
          title={SCROLL_TEXT.autoTip}
          onClick={toggleAuto}
          className={cn('text-white/80 hover:bg-white/10 hover:text-white', auto && 'bg-white/15 text-white', settings && 'w-9 px-0')}
        >
          {auto ? <Square className="fill-current" aria-hidden /> : <MousePointer2 aria-hidden />}
          {!settings && autoLabel}
        </PanelButton>
        <PanelButton
          disabled={!can_finish(view)}
          onClick={finish}
          className="bg-scroll-accent px-3 text-white hover:bg-scroll-accent-deep"
        >
          {view.finishing ? <Loader2 className="animate-spin" aria-hidden /> : <Check aria-hidden />}
          {SCROLL_TEXT.done}
        </PanelButton>
        <PanelButton
          aria-label={SCROLL_TEXT.cancel}
          title={SCROLL_TEXT.cancel}
          onClick={cancel}
          className="w-9 px-0 text-white/70 hover:bg-white/10 hover:text-white"
        >
          <X />
        </PanelButton>
      </div>
    </div>
  );
}
