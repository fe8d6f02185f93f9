import type { ComponentProps, MouseEvent } from 'react';
import { useRouter } from './router_context';

export type AppLinkProps = Omit<ComponentProps<'a'>, 'href'> & {
  readonly href: string;
  /** Accepted for screens written for the web application; the desktop has nothing to prefetch. */
  readonly prefetch?: boolean;
};

/**
 * An anchor that navigates inside the main window: a click runs the caller's handler first and,
 * unless that handler prevented the default, keeps the browser from following the address and
 * calls `navigate` with it.
 */
export function AppLink({ href, prefetch: _prefetch, onClick, ...props }: AppLinkProps) {
  const router = useRouter();
  const click = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented) return;
    event.preventDefault();
    router.navigate(href);
  };
  return <a href={href} onClick={click} {...props} />;
}
